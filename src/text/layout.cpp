#include "text/layout.hpp"

namespace velmora::text {

void write_layout(std::ostream&, RecordEnd, std::string_view, std::span<const LayoutValue>) {}
void write_layout(std::ostream& out, RecordEnd end, std::string_view layout,
                  std::initializer_list<LayoutValue> values) {
    write_layout(out, end, layout, std::span<const LayoutValue>(values.begin(), values.size()));
}
std::string render_layout(std::string_view, std::initializer_list<LayoutValue>) { return {}; }
std::string render_layout(std::string_view, std::span<const LayoutValue>) { return {}; }

}  // namespace velmora::text
