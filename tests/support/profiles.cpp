// Profile files for the window tests.
#include "tests/support/profiles.h"

#include "profile/scramble.h"

namespace zelko::testing {

// Builds the file one line at a time, ending each line with CRLF. Every value is inserted as
// given, so a value that holds a line break would add lines of its own.
std::string ProfileFileText(const ProfileSetup& s) {
    std::string text = "[profile]\r\nname=" + s.name + "\r\n";
    // With no password, the weight and waist are written in the open and no var1 or var2 line is
    // written.
    if (s.password.empty()) {
        text += "password=\r\nweight=" + s.weight + "\r\nwaist=" + s.waist + "\r\n";
    } else {
        // The password itself is scrambled with the fixed profile::kPasswordKey. The plain
        // password then serves as the key for var1 and var2 below.
        text += "password=" + profile::ScrambleText(s.password, profile::kPasswordKey) + "\r\n";
        // With a password the open weight and waist fields hold -1, and the real values appear
        // only in var1 and var2.
        text += "weight=-1\r\nwaist=-1\r\n";
        // "xxx" is appended to the value before scrambling. For example, a weight of "150" is
        // scrambled as "150xxx".
        text += "var1=" + profile::ScrambleText(s.weight + "xxx", s.password) + "\r\n";
        text += "var2=" + profile::ScrambleText(s.waist + "xxx", s.password) + "\r\n";
    }
    text += "age=" + s.age + "\r\nheight=" + s.height + "\r\nsex=" + s.sex + "\r\nmeasure=" + s.measure +
            "\r\nactivity=" + std::to_string(s.activity) + "\r\n";
    text += "[goal]\r\ntarget=" + s.target + "\r\nexercise=" + std::to_string(s.exercise) +
            "\r\nstyle=" + std::to_string(s.style) + "\r\ngainlose=" + std::to_string(s.gainlose) +
            "\r\nweekly=" + std::to_string(s.weekly) + "\r\n";
    return text;
}

}  // namespace zelko::testing
