#include "diary/save_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>

#include "catalogue/value_list.h"
#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/workarea.h"

namespace zelko::diary {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "ZJNL";
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4;
// The journal's lock: one byte no reader or writer of the journal's content needs.
constexpr std::uint64_t kLockOffset = 0x7FFFFFF0;

std::uint32_t Crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, std::string_view text) {
    Put32(out, std::uint32_t(text.size()));
    out.append(text);
}

// Reads the payload; every length is checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view data) : m_data(data) {}
    bool u32(std::uint32_t& v) {
        if (m_data.size() - m_at < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(m_data[m_at + std::size_t(i)])) << (8 * i);
        m_at += 4;
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t lo, hi;
        if (!u32(lo) || !u32(hi)) return false;
        v = std::uint64_t(hi) << 32 | lo;
        return true;
    }
    bool text(std::string& out) {
        std::uint32_t n;
        if (!u32(n) || n > m_data.size() - m_at) return false;
        out.assign(m_data.substr(m_at, n));
        m_at += n;
        return true;
    }
    bool byte(std::uint8_t& b) {
        if (m_at >= m_data.size()) return false;
        b = std::uint8_t(m_data[m_at++]);
        return true;
    }
    // A count of items that each take at least `least` bytes.
    bool count(std::uint32_t& n, std::size_t least) { return u32(n) && n <= (m_data.size() - m_at) / least; }
    bool done() const { return m_at == m_data.size(); }

private:
    std::string_view m_data;
    std::size_t m_at = 0;
};

std::string Payload(const DayImage& image) {
    std::string out;
    Put32(out, std::uint32_t(image.person));
    PutText(out, image.date);
    Put32(out, std::uint32_t(image.records.size()));
    for (const ImageRecord& r : image.records) {
        Put32(out, std::uint32_t(r.texts.size()));
        for (const auto& [name, text] : r.texts) {
            PutText(out, name);
            PutText(out, text);
        }
        Put32(out, std::uint32_t(r.numbers.size()));
        for (const auto& [name, value] : r.numbers) {
            PutText(out, name);
            Put64(out, std::bit_cast<std::uint64_t>(value));
        }
        out.push_back(r.memo ? 1 : 0);
        if (r.memo) PutText(out, *r.memo);
    }
    return out;
}

std::optional<DayImage> ReadPayload(std::string_view payload) {
    Reader in(payload);
    DayImage image;
    std::uint32_t person, records;
    if (!in.u32(person) || !in.text(image.date) || !in.count(records, 9)) return std::nullopt;
    image.person = int(std::int32_t(person));
    image.records.resize(records);
    for (ImageRecord& r : image.records) {
        std::uint32_t n;
        if (!in.count(n, 8)) return std::nullopt;
        r.texts.resize(n);
        for (auto& [name, text] : r.texts)
            if (!in.text(name) || !in.text(text)) return std::nullopt;
        if (!in.count(n, 12)) return std::nullopt;
        r.numbers.resize(n);
        for (auto& [name, value] : r.numbers) {
            std::uint64_t bits;
            if (!in.text(name) || !in.u64(bits)) return std::nullopt;
            value = std::bit_cast<double>(bits);
        }
        std::uint8_t hasMemo;
        if (!in.byte(hasMemo) || hasMemo > 1) return std::nullopt;
        if (hasMemo) {
            std::string memo;
            if (!in.text(memo)) return std::nullopt;
            r.memo = std::move(memo);
        }
    }
    if (!in.done()) return std::nullopt;
    return image;
}

std::string ReadAll(const engine::OsFile& file) {
    std::uint64_t size = 0;
    if (file.size(&size) != 0 || size > (std::uint64_t(1) << 31)) return {};
    std::string bytes(std::size_t(size), '\0');
    std::size_t got = 0;
    if (file.readAt(0, bytes.data(), bytes.size(), &got) != 0) return {};
    bytes.resize(got);
    return bytes;
}

// Makes the journal's directory entry durable too (best effort).
void SyncFolder(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int SyncFile(const std::string& path) {
    engine::OsFile file;
    if (file.open(path, engine::OpenMode{engine::OpenMode::Access::ReadOnly, engine::OpenMode::Share::Compat}) != 0)
        return 0;  // no such companion file
    return file.flush();
}

}  // namespace

std::string EncodeJournal(const DayImage& image) {
    const std::string payload = Payload(image);
    std::string out(kMagic);
    Put32(out, kFormat);
    Put64(out, payload.size());
    Put32(out, Crc32(payload));
    return out + payload;
}

std::optional<DayImage> DecodeJournal(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != kMagic) return std::nullopt;
    Reader header(bytes.substr(4, kHeaderSize - 4));
    std::uint32_t format, crc;
    std::uint64_t length;
    header.u32(format);
    header.u64(length);
    header.u32(crc);
    if (format != kFormat || length != bytes.size() - kHeaderSize) return std::nullopt;
    const std::string_view payload = bytes.substr(kHeaderSize);
    if (Crc32(payload) != crc) return std::nullopt;
    return ReadPayload(payload);
}

SaveJournal::SaveJournal(std::string diaryFile)
    : m_path(datasets::CompanionFileName(diaryFile, "." + std::to_string(::getpid()) + ".jnl")) {}

SaveJournal::~SaveJournal() = default;

int SaveJournal::Write(const DayImage& image) {
    if (!m_file.isOpen()) {
        if (int code = m_file.create(m_path); code != 0) return code;
        if (int code = m_file.lock(kLockOffset, 1); code != 0) {
            m_file.close();
            return code;
        }
        SyncFolder(m_path);
    }
    const std::string bytes = EncodeJournal(image);
    if (int code = m_file.truncate(0); code != 0) return code;
    if (int code = m_file.writeAt(0, bytes.data(), bytes.size()); code != 0) return code;
    return m_file.flush();
}

void SaveJournal::Remove() {
    if (!m_file.isOpen()) return;
    std::error_code ec;
    fs::remove(m_path, ec);
    m_file.close();
    SyncFolder(m_path);
}

std::vector<std::string> OrphanJournals(const std::string& diaryFile, const std::string& own) {
    const fs::path diary(diaryFile);
    const fs::path folder = diary.has_parent_path() ? diary.parent_path() : fs::path(".");
    const std::string prefix = catalogue::LowerAscii(diary.stem().string()) + ".";
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = catalogue::LowerAscii(entry.path().filename().string());
        if (!name.starts_with(prefix) || !name.ends_with(".jnl") || !entry.is_regular_file(ec)) continue;
        const std::string path = (folder / entry.path().filename()).string();
        if (path == own) continue;
        engine::OsFile probe;
        if (probe.open(path, engine::OpenMode::Compatibility()) != 0 || probe.lock(kLockOffset, 1) != 0) continue;
        found.emplace_back(entry.last_write_time(ec), path);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

ReplayResult ReplayJournals(datasets::TTzFileDataSet& diary, const std::string& own) {
    ReplayResult result;
    bool reindexed = false;
    for (const std::string& path : OrphanJournals(diary.DbfFileName(), own)) {
        engine::OsFile file;
        // Held locked while it is applied, so no other program replays it at the same time.
        if (file.open(path, engine::OpenMode::Compatibility()) != 0 || file.lock(kLockOffset, 1) != 0) continue;
        const std::optional<DayImage> image = DecodeJournal(ReadAll(file));
        if (image) {
            if (!reindexed) {
                diary.Reindex();
                reindexed = true;
            }
            WriteDayImage(diary, *image);
            SyncDiaryFiles(diary);
            ++result.replayed;
        } else {
            ++result.dropped;
        }
        std::error_code ec;
        fs::remove(path, ec);
    }
    if (result.replayed + result.dropped > 0) SyncFolder(diary.DbfFileName());
    return result;
}

int SyncDiaryFiles(datasets::TTzFileDataSet& diary) {
    const std::string file = diary.DbfFileName();
    if (engine::TWorkArea* area = engine::AreaAt(diary.workArea())) {
        if (!engine::FlushDbf(*area, true)) return engine::EngineStatus ? engine::EngineStatus : 29;
    }
    for (const char* extension : {".MDX", ".mdx", ".DBT", ".dbt"}) {
        const std::string companion = datasets::CompanionFileName(file, extension);
        std::error_code ec;
        if (!fs::exists(companion, ec)) continue;
        if (int code = SyncFile(companion); code != 0) return code;
    }
    return 0;
}

}  // namespace zelko::diary
