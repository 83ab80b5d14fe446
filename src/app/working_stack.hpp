#pragma once

namespace velmora::app {

// Runs `body(context)` on a stack of its own and returns what it returns.
//
// An analysis keeps values sized for the largest layup on its stack; a short
// run touches a few hundred of its pages once each, and on a virtual machine
// every first touch of a page costs some ten microseconds, more than the
// analysis itself. The stack given here is asked of the kernel as
// transparent huge pages, so that those touches cost one fault. Where the
// kernel gives no huge pages, or a stack cannot be made, it is an ordinary
// stack of the same size; where a sanitizer watches the stack, `body` runs on
// the thread's own.
int run_on_working_stack(int (*body)(void* context), void* context);

}  // namespace velmora::app
