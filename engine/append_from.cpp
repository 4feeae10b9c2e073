// AppendFrom: appends the records of another table (a file, or a virtual table that is open)
// to the current one, field by field by name or as whole records when the layouts match.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "dates.h"
#include "dbf_file.h"
#include "errors.h"
#include "layers.h"
#include "navigation.h"
#include "numbers.h"
#include "text.h"
#include "workarea.h"

namespace zelko::engine {

namespace {

// Returns the lowest area number holding that exact file name, or 0. virtualOnly limits the search
// to virtual areas.
int findArea(const std::string& fileName, bool virtualOnly) {
    for (int i = 1; i <= kSelectableAreas; ++i) {
        TWorkArea* a = AreaAt(i);
        if (a && a->fileName == fileName && (!virtualOnly || a->isVirtual)) return i;
    }
    return 0;
}

// True only when names, types, lengths and decimals match field by field in the same order and the
// value records are the same size; only then is a whole-record copy used.
bool sameLayout(const TWorkArea& t, const TWorkArea& s) {
    if (t.fields.size() != s.fields.size()) return false;
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const TFieldDesc &a = t.fields[i], &b = s.fields[i];
        if (a.name != b.name || a.type != b.type || a.length != b.length || a.decimals != b.decimals) return false;
    }
    return t.valueRecordSize == s.valueRecordSize;
}

// A virtual area keeps each field's value at the field's own offset. A table area has the field
// prepared first and then uses its valueOffsets entry.
std::uint8_t* valueOf(TWorkArea& a, std::size_t i) {
    if (a.isVirtual) return a.valueRecord + a.fields[i].offset;
    ReadyField(a, i);
    return a.valueRecord + a.valueOffsets[i];
}

// Text values are stored length first: byte 0 is the count, and the characters follow it. This
// also caps a value at 255 characters.
std::string textOf(const std::uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Example: "ABCDE" with max 3 stores 3 and then "ABC". Nothing is padded.
void setText(std::uint8_t* p, std::string_view text, std::size_t max) {
    std::size_t n = std::min(text.size(), max);
    p[0] = std::uint8_t(n);
    std::memcpy(p + 1, text.data(), n);
}

// A field with decimals holds an 8-byte double; one without holds a 4-byte signed integer.
double numberOf(const TFieldDesc& f, const std::uint8_t* p) {
    if (f.decimals > 0) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A fractional value going into an integer field is rounded with nearbyint, which under the
// default rounding mode makes 2.5 into 2. Out-of-range values are clamped, so 3e10 is stored as
// 2147483647.
void setNumber(const TFieldDesc& f, std::uint8_t* p, double value, bool fromInteger) {
    if (f.decimals > 0) {
        std::memcpy(p, &value, 8);
    } else {
        double r = fromInteger ? value : std::nearbyint(value);
        std::int32_t v = std::int32_t(std::clamp(r, -2147483648.0, 2147483647.0));
        std::memcpy(p, &v, 4);
    }
}

// The field holds a 32-bit block number. A block of 0 or less, or the lack of a memo layer, gives
// empty text.
std::string memoText(TWorkArea& a, const std::uint8_t* p) {
    std::int32_t block;
    std::memcpy(&block, p, 4);
    MemoLayer* memo = InstalledMemoLayer();
    return (block > 0 && memo) ? memo->ReadMemo(a, block) : std::string();
}

// Empty text, or no memo layer, stores block 0 and writes nothing.
void storeMemo(TWorkArea& a, std::uint8_t* p, std::string_view text) {
    MemoLayer* memo = InstalledMemoLayer();
    std::int32_t block = (memo && !text.empty()) ? memo->WriteMemo(a, text) : 0;
    std::memcpy(p, &block, 4);
}

// F fields convert exactly like N fields.
char typeClass(char t) { return t == 'F' ? 'N' : t; }

// One target field from one source field, by their type classes.
void convertField(TWorkArea& t, std::size_t ti, TWorkArea& s, std::size_t si) {
    const TFieldDesc& tf = t.fields[ti];
    const TFieldDesc& sf = s.fields[si];
    std::uint8_t* out = valueOf(t, ti);
    const std::uint8_t* in = valueOf(s, si);
    const char tc = typeClass(tf.type), sc = typeClass(sf.type);
    if (tc == 'C') {
        if (sc == 'C') {
            setText(out, textOf(in), tf.length);
        } else if (sc == 'N') {
            // The number is formatted at the target's width but with the source's decimals, and
            // the buffer starts as blanks.
            std::string buf(tf.length, ' ');
            TFieldDesc shape = tf;
            shape.decimals = sf.decimals;
            if (sf.decimals > 0)
                FormatNumberField(reinterpret_cast<std::uint8_t*>(buf.data()), shape, numberOf(sf, in));
            else
                FormatIntegerField(reinterpret_cast<std::uint8_t*>(buf.data()), shape, std::int64_t(numberOf(sf, in)));
            setText(out, buf, tf.length);
        } else if (sc == 'L') {
            setText(out, in[0] ? "T" : "F", tf.length);
        } else if (sc == 'D') {
            std::string date = textOf(in);
            // A 10-character date going into a shorter field loses its century digits. In ANSI
            // order "1999.12.31" becomes "99.12.31"; otherwise "12/31/1999" becomes "12/31/99"
            // before the cut to the field length.
            if (tf.length < date.size() && date.size() == 10) {
                // Drop the century digits before cutting the text to the field.
                date.erase(Settings.DateFormat == TDateFormat::ANSI ? 0 : 6, 2);
            }
            setText(out, date, tf.length);
        }
    } else if (tc == 'N') {
        if (sc == 'C') {
            std::string text = textOf(in);
            if (tf.decimals > 0)
                setNumber(tf, out, TextToNumber(text), false);
            else
                setNumber(tf, out, TextToInteger(text), true);
        } else if (sc == 'N') {
            // An integer source keeps its value, while a source with decimals is rounded when the
            // target has none.
            setNumber(tf, out, numberOf(sf, in), sf.decimals == 0);
        }
    } else if (tc == 'L') {
        out[0] = sc == 'L' ? in[0] : 0;
    } else if (tc == 'D') {
        if (sc == 'D') {
            setText(out, textOf(in), 10);
        } else if (sc == 'C') {
            std::string text = textOf(in);
            // Text that is not a valid date leaves the target date blank.
            if (DateValid(text)) setText(out, text, 10);
        }
    } else if (tc == 'M') {
        if (sc == 'C')
            storeMemo(t, out, TrimRight(textOf(in)));
        else if (sc == 'M')
            storeMemo(t, out, memoText(s, in));
    }
}

}  // namespace

// Selections are switched with SelectInternal during the copy, and the target area is selected
// again on every return that follows the Finish guard.
void AppendFrom(std::string_view source, bool fromCurrent) {
    TWorkArea* target = RequireArea("AppendFrom()");
    if (!target) return;
    const int targetArea = CurrentWorkArea();
    const std::string where = "[AppendFrom(" + std::string(source) + ")]";

    // Padding with blanks on both ends lets each word match at the start or end of the text. The
    // longer phrases are listed first, so that " VIRTUAL" does not strip part of " VIRTUAL FILE"
    // and leave "FILE" in the name.
    std::string up = " " + UpperCase(source) + " ";
    int sourceArea = 0;
    bool opened = false;
    bool isVirtualSource = false;
    for (const char* word : {" VIRTUAL FILE", " LINKED LIST", " VIRTUAL", " LINKED"}) {
        if (auto pos = up.find(std::string(word) + " "); pos != std::string::npos) {
            isVirtualSource = true;
            up.erase(pos, std::strlen(word));
        }
    }
    if (isVirtualSource) {
        std::string name = up;
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        name = TrimRight(name);
        // There is no break here, so when several virtual areas share the name, the
        // highest-numbered one is used.
        for (int i = 1; i <= kSelectableAreas; ++i) {
            TWorkArea* a = AreaAt(i);
            if (a && a->isVirtual && TrimRight(UpperCase(a->fileName)) == name) sourceArea = i;
        }
        if (sourceArea == 0) {
            ReportError(215, "Virtual file must be open. " + where);
            return;
        }
    } else {
        std::string fileName = FullPath(WithDefaultExtension(std::string(source), "DBF"));
        sourceArea = findArea(fileName, false);
        if (sourceArea == targetArea) {
            ReportError(214, "Attempting to append file to itself. " + where);
            return;
        }
        if (sourceArea == 0) {
            OsFile probe;
            // If opening the file returns 2, that code is reported, and nothing is opened or
            // appended.
            if (probe.open(fileName, OpenMode::ReadOnlyShared()) == 2) {
                ReportError(2, where);
                return;
            }
            probe.close();
            // The source opens in the reserved area under a fixed alias, then the target is
            // selected again. If the source area stayed empty, the function returns with whatever
            // Use reported.
            SelectInternal(kAppendFromArea);
            Use(fileName + " ALIAS *FROMFILE");
            SelectInternal(targetArea);
            if (!AreaAt(kAppendFromArea)) return;
            sourceArea = kAppendFromArea;
            opened = true;
        }
    }
    // This check also covers a virtual source that is the current area itself.
    if (sourceArea == targetArea) {
        ReportError(214, "Attempting to append file to itself. " + where);
        return;
    }

    TWorkArea& s = *AreaAt(sourceArea);
    TWorkArea& t = *target;
    // Each target field is paired with the first source field of the same name, or -1 when there
    // is none. Unpaired fields stay blank.
    std::vector<int> pairs(t.fields.size(), -1);
    for (std::size_t i = 0; i < t.fields.size(); ++i)
        for (std::size_t j = 0; j < s.fields.size(); ++j)
            if (t.fields[i].name == s.fields[j].name) {
                pairs[i] = int(j);
                break;
            }
    const bool identical = sameLayout(t, s);
    bool hasMemo = false;
    // A whole-record copy also copies memo block numbers, which point into the source's memo
    // store, so each memo is written again into the target.
    for (const TFieldDesc& f : t.fields) hasMemo = hasMemo || f.type == 'M';

    int firstError = 0;
    // The destructor runs on every exit past this point, exceptions included. It closes a source
    // this call opened and selects the target again.
    struct Finish {
        int targetArea;
        bool closeSource;
        ~Finish() {
            if (closeSource) {
                SelectInternal(kAppendFromArea);
                CloseArea();
            }
            SelectInternal(targetArea);
        }
    } finish{targetArea, opened};

    SelectInternal(sourceArea);
    // Skip(0) starts from the source's current record; otherwise the copy starts from the top.
    if (fromCurrent) Skip(0); else GoTop();
    // Any error status, whether from navigation or from an append, ends the loop.
    while (EngineStatus == 0 && !dEOF()) {
        SelectInternal(targetArea);
        if (identical) {
            ReadyValueRecord(s);
            std::memcpy(t.valueRecord, s.valueRecord, t.valueRecordSize);
            t.valuePending = false;
            if (hasMemo)
                for (std::size_t i = 0; i < t.fields.size(); ++i)
                    if (t.fields[i].type == 'M') storeMemo(t, valueOf(t, i), memoText(s, valueOf(s, i)));
        } else {
            ClearRecord();
            // Byte 0 is the deletion flag, so deleted source records arrive deleted in the target.
            t.valueRecord[0] = s.valueRecord[0];
            for (std::size_t i = 0; i < t.fields.size(); ++i)
                if (pairs[i] >= 0) convertField(t, i, s, std::size_t(pairs[i]));
        }
        Append();
        if (EngineStatus != 0) {
            firstError = EngineStatus;
            break;
        }
        SelectInternal(sourceArea);
        Skip(1);
    }
    // The first append failure wins. Without one, the status the loop ended with is left in
    // EngineStatus.
    if (firstError == 0) firstError = EngineStatus;
    EngineStatus = firstError;
}

}  // namespace zelko::engine
