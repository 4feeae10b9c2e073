// Running the diary's table work with engine failures raised as exceptions (whatever the
// program's setting), and turning any failure into a text to show.
#pragma once

#include <exception>
#include <string>

#include "datasets/dataset.h"
#include "engine/errors.h"

namespace zelko::diary {

class RaiseEngineErrors {
public:
    RaiseEngineErrors() : m_previous(engine::SetRaiseExceptions(true)) {}
    ~RaiseEngineErrors() { engine::SetRaiseExceptions(m_previous); }
    RaiseEngineErrors(const RaiseEngineErrors&) = delete;
    RaiseEngineErrors& operator=(const RaiseEngineErrors&) = delete;

private:
    bool m_previous;
};

// The text of the exception being handled, CR LF made plain; call inside a catch block.
std::string CurrentFailureText();

}  // namespace zelko::diary
