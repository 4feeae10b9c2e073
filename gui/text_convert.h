// Text at the widget boundary: below the windows text is Windows-1252 bytes in std::string,
// widgets hold QString. These two helpers are the only crossing.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zelko::gui {

QString toQt(std::string_view cp1252);
// A character that Windows-1252 cannot hold becomes "?".
std::string fromQt(const QString& text);

}  // namespace zelko::gui
