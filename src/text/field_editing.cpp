#include "text/field_editing.hpp"

namespace velmora::text {

void edit_integer(RecordBuffer& out, int width, long long) { out.append_repeated('*', width); }
void edit_fixed(RecordBuffer& out, int width, int, float) { out.append_repeated('*', width); }
void edit_exponent(RecordBuffer& out, int width, int, float) { out.append_repeated('*', width); }
void edit_text(RecordBuffer& out, int width, std::string_view) { out.append_repeated('*', width); }

}  // namespace velmora::text
