#include "app/working_stack.hpp"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORA_STACK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORA_STACK_SANITIZED 1
#endif

namespace velmora::app {

#ifndef VELMORA_STACK_SANITIZED
namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
// As deep as a thread's stack would be by default.
constexpr std::size_t STACK_SIZE = std::size_t{8} << 20;

struct Call {
    int (*body)(void*);
    void* context;
    int result;
};

Call* current_call = nullptr;

void enter() { current_call->result = current_call->body(current_call->context); }

// The stack: STACK_SIZE bytes starting on a huge-page boundary, with a page
// below it that no access may touch, so that an overflow ends the program as
// it would on the thread's own stack. Null when no memory could be mapped.
struct Stack {
    void* mapping = MAP_FAILED;
    std::size_t mapped = 0;
    char* bottom = nullptr;

    Stack() {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        mapped = STACK_SIZE + HUGE_PAGE + page;
        mapping = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapping == MAP_FAILED) return;
        const auto start = reinterpret_cast<std::uintptr_t>(mapping) + page;
        bottom = reinterpret_cast<char*>((start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1));
        ::mprotect(bottom - page, page, PROT_NONE);
        // A hint: without huge pages the stack works the same.
        ::madvise(bottom, STACK_SIZE, MADV_HUGEPAGE);
    }
    ~Stack() {
        if (mapping != MAP_FAILED) ::munmap(mapping, mapped);
    }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;
};

}  // namespace
#endif

int run_on_working_stack(int (*body)(void* context), void* context) {
#ifdef VELMORA_STACK_SANITIZED
    return body(context);
#else
    const Stack stack;
    ucontext_t caller;
    ucontext_t working;
    if (stack.bottom == nullptr || ::getcontext(&working) != 0) return body(context);
    working.uc_stack.ss_sp = stack.bottom;
    working.uc_stack.ss_size = STACK_SIZE;
    working.uc_link = &caller;
    Call call{body, context, 0};
    current_call = &call;
    ::makecontext(&working, enter, 0);
    if (::swapcontext(&caller, &working) != 0) return body(context);
    current_call = nullptr;
    return call.result;
#endif
}

}  // namespace velmora::app
