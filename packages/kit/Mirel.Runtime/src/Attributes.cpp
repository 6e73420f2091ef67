/*
 * Builds a segmented value attribute's settings from a segment count and a comma-separated text of
 * names.
 */
#include "Mirel/Attributes/Attributes.hpp"

namespace Mirel {

SegmentedValueAttribute::SegmentedValueAttribute(const std::int32_t segments, const std::string& segmentNames)
    : SegmentedValueAttribute() {
    Segments = segments;
    SegmentsSet = segments > 0;
    if (!segmentNames.empty()) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = segmentNames.find(',', start);
            // For the last name comma is npos, and substr cuts the huge count to the text's end;
            // "A,,B" gives "A", "" and "B".
            SegmentNames.push_back(segmentNames.substr(start, comma - start));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    SegmentNamesSet = !SegmentNames.empty();
}

}  // namespace Mirel
