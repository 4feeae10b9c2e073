// The table component's range read and the row it hands to each visit: a walk over the
// records of one key prefix in a single read of the shared index, with the component left
// where it stood.
#include <algorithm>
#include <cstring>

#include "UTzFDS.h"
#include "engine/TzNdx.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

namespace zelko::datasets {

namespace {

// Field n of the current record when it has one of the types, else nullptr.
const std::uint8_t* fieldOfType(int n, std::string_view types) {
    const engine::TWorkArea* area = engine::CurrentArea();
    if (!area || n < 1 || n > area->fieldCount()) return nullptr;
    if (types.find(area->fields[std::size_t(n - 1)].type) == std::string_view::npos) return nullptr;
    return engine::FieldAddress(n);
}

}  // namespace

std::uint32_t TRangeRow::recNo() const { return engine::RecNo(); }

bool TRangeRow::deleted() const { return engine::Deleted(); }

std::string TRangeRow::text(int field) const {
    const std::uint8_t* p = fieldOfType(field, "CD");
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

double TRangeRow::number(int field) const {
    const std::uint8_t* p = fieldOfType(field, "NF");
    if (!p) return 0;
    if (engine::CurrentArea()->fields[std::size_t(field - 1)].decimals > 0) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    std::int32_t n;
    std::memcpy(&n, p, 4);
    return n;
}

bool TRangeRow::logical(int field) const {
    const std::uint8_t* p = fieldOfType(field, "L");
    return p && p[0] != 0;
}

std::int32_t TRangeRow::memoBlock(int field) const {
    const std::uint8_t* p = fieldOfType(field, "M");
    std::int32_t block = 0;
    if (p) std::memcpy(&block, p, 4);
    return block;
}

std::uint32_t TTzFileDataSet::ReadRange(std::string_view key, const std::function<bool(const TRangeRow&)>& visit) {
    if (!selectArea("ReadRange")) return 0;
    key = key.substr(0, std::min<std::size_t>(key.size(), 100));
    const TRangeRow row;
    return engine::ReadKeyRange(key, false, [&] { return visit(row); });
}

}  // namespace zelko::datasets
