// Windows-1252 text to and from QString, through the engine's code-page tables.
#include "gui/text_convert.h"

#include "engine/codepage.h"

namespace zelko::gui {

QString toQt(std::string_view cp1252) {
    const std::string utf8 = engine::Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return engine::Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace zelko::gui
