// Gives a new widget the object name the windows' descriptions call it by (tests and placement
// find widgets by it), and hands the widget back so it can be made and named in one expression.
#pragma once

namespace zelko::gui {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace zelko::gui
