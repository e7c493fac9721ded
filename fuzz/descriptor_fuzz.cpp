// A HID report descriptor from any device: what a descriptor declares only grows as
// it goes on, so a longer descriptor never gives a shorter report, whatever its sizes.
#include "support.h"

#include "brick/hid.h"

#include <vector>

namespace {

brick::ReportLengths parse(const std::vector<uint8_t> &d) { return brick::parseReportDescriptor(d.data(), d.size()); }

bool atMost(const brick::ReportLengths &a, const brick::ReportLengths &b)
{
    return a.inLen <= b.inLen && a.outLen <= b.outLen && (!a.numbered || b.numbered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<uint8_t> whole(data, data + size);
    const brick::ReportLengths all = parse(whole);
    FUZZ_CHECK(atMost(parse({data, data + size / 2}), all));
    FUZZ_CHECK(atMost(parse({data, data + size - (size > 0)}), all));
    // One more input item and one more output item with the sizes in force.
    std::vector<uint8_t> longer = whole;
    longer.insert(longer.end(), {0x81, 0x02, 0x91, 0x02});
    FUZZ_CHECK(atMost(all, parse(longer)));
    return 0;
}
