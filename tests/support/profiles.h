// Profile files for the window tests, written as the program writes them.
#pragma once

#include <string>

namespace zelko::testing {

struct ProfileSetup {
    std::string name = "Anna";
    std::string password;  // plain text; empty: none
    std::string weight = "150";
    std::string waist = "32";
    std::string age = "30";
    std::string height = "65";
    std::string sex = "F";
    std::string measure = "English";
    int activity = 0;
    std::string target = "130";
    int exercise = 0;
    int style = 0;
    int gainlose = 0;
    int weekly = 2;
};

// The INI text of a profile file. With a password, the weight and waist are kept only
// scrambled, under "var1" and "var2".
std::string ProfileFileText(const ProfileSetup& setup);

}  // namespace zelko::testing
