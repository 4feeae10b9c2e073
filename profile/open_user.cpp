// Loading and saving profile files.
#include "profile/open_user.h"

#include <charconv>

#include "platform/file_patterns.h"
#include "platform/ini_file.h"
#include "profile/scramble.h"

namespace zelko::profile {
// The 7-character rule does not check for the "user" prefix: "abcd123" gives 123, "user01x" gives
// -1, and "12345" gives -1 because it has more than three digits.
int PersonNumber(std::string_view currentUser) {
    std::string_view digits = currentUser.empty() ? std::string_view("001") : currentUser;
    if (digits.size() == 7) digits = digits.substr(4, 3);
    if (digits.empty() || digits.size() > 3) return -1;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
    }
    int number = 0;
    // The text here is one to three digits, so the conversion cannot fail or overflow.
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

std::string ProfileBaseName(int personNumber) {
    std::string digits = std::to_string(personNumber);
    while (digits.size() < 3) digits.insert(0, 1, '0');
    return "user" + digits;
}

// The last "." is searched only after the folder part has been removed, so "user001._zk" gives
// "user001" even when a folder name contains a dot.
std::string ProfileBaseNameOf(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    const auto dot = path.rfind('.');
    if (dot != std::string_view::npos) path = path.substr(0, dot);
    return std::string(path);
}

std::optional<std::string> ResolveProfilePath(std::string_view name, const std::string& folder) {
    if (name.empty() || name == "999") {
        // Files whose names carry no user number cannot key a diary: they are passed over.
        for (const std::string& file : platform::ListMatchingFiles(folder, kProfilePattern)) {
            // Files are tried in listing order, and the first one whose base name yields a user
            // number is returned.
            if (PersonNumber(ProfileBaseNameOf(file)) >= 0) return platform::JoinPath(folder, file);
        }
        return std::nullopt;
    }
    std::string file(name);
    // Names shorter than three characters are padded ("5" gives "User005"), while names of three
    // to six characters get only the prefix ("12345" gives "User12345"); names of seven or more
    // are taken as given.
    if (file.size() < 7) {
        while (file.size() < 3) file.insert(0, 1, '0');
        file.insert(0, "User");
    }
    if (file.find('.') == std::string::npos) file += kProfileExtension;

    std::string dir = folder;
    const auto separator = file.find_last_of("/\\");
    // A folder inside the name replaces the program's folder; "/user001._zk" leaves an empty
    // folder part, which becomes the root "/".
    if (separator != std::string::npos) {
        dir = file.substr(0, separator);
        if (dir.empty()) dir = "/";
        file.erase(0, separator + 1);
    }
    const std::optional<std::string> actual = platform::FindFileNoCase(dir, file);
    if (!actual) return std::nullopt;
    return platform::JoinPath(dir, *actual);
}

std::string UserListName(const platform::IniFile& ini) {
    return ini.readString(kProfileSection, "name", "");
}

std::vector<UserListEntry> BuildUserList(const std::string& folder) {
    std::vector<UserListEntry> users;
    // Files that cannot be read stay in the list with an empty name; only files that have vanished
    // are skipped.
    for (const std::string& file : platform::ListMatchingFiles(folder, kUserListPattern)) {
        UserListEntry entry{platform::JoinPath(folder, file), {}};
        platform::IniFile ini;
        const platform::IoResult io = ini.load(entry.path);
        if (io.status == platform::IoStatus::NotFound) continue;
        if (io.ok()) entry.name = UserListName(ini);
        users.push_back(std::move(entry));
    }
    return users;
}

LoadResult LoadUser(std::string_view name, const std::string& folder, const PasswordPrompt& askPassword,
                    std::chrono::year_month_day today, TUserRec* rec) {
    LoadResult result;
    const std::optional<std::string> path = ResolveProfilePath(name, folder);
    // An unresolvable name returns the default result, NoProfile with no path and no message.
    if (!path) return result;
    result.path = *path;

    const std::string base = ProfileBaseNameOf(*path);
    const int person = PersonNumber(base);
    // The name is checked before any reading, so a profile with a bad name is reported without
    // being opened.
    if (person < 0) {
        result.status = LoadStatus::BadName;
        result.message = "The profile file " + *path +
                         " cannot be opened: its name must be \"user\" followed by a three-digit user number.";
        return result;
    }

    platform::IniFile ini;
    const platform::IoResult io = ini.load(*path);
    // The file can vanish between resolving and loading; that case is treated like a missing
    // profile, again without a message.
    if (io.status == platform::IoStatus::NotFound) return result;  // gone since it was found
    if (!io.ok()) {
        result.status = LoadStatus::ReadError;
        result.message = "Your profile could not be read. " + io.message;
        return result;
    }
    result.status = ReadProfile(ini, askPassword, today, rec, &result.message);
    if (result.loaded()) {
        result.currentUser = base;
        result.personNumber = person;
    }
    return result;
}

SaveResult SaveUser(const TUserRec& rec, const std::string& path) {
    // The password is checked before the disk is read or written, so a refusal never touches the
    // file.
    if (!IsScramblable(rec.password)) return {false, std::string(kBadPasswordCharactersMessage)};
    platform::IniFile ini;
    // The existing file is loaded first so that its keys outside the profile survive; a file that
    // does not exist yet starts from an empty document, while any other read error aborts without
    // writing.
    platform::IoResult io = ini.load(path);
    if (!io.ok() && io.status != platform::IoStatus::NotFound) {
        return {false, "Your profile could not be saved; the file on disk was left as it was. " + io.message};
    }
    WriteProfile(rec, &ini);
    io = ini.save(path);
    if (!io.ok()) return {false, "Your profile could not be saved; the file on disk was left as it was. " + io.message};
    return {true, {}};
}

}  // namespace zelko::profile
