// Test support, preloaded into the real program (LD_PRELOAD) so that a test
// can end it while a save is in progress, at a moment the test chooses and
// not by chance: when the program closes the new file of the save of the
// file named by VELMORA_HOLD_SAVE_OF ("<name>.new-XXXXXX", written whole but
// not yet renamed), it says so on standard error and waits there for a
// signal. Every other close goes through.

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Whether `descriptor` is open on the new file of a save of `name`.
bool is_new_file_of(int descriptor, const char* name) {
    char link[64] = "/proc/self/fd/";
    char number[24];
    int length = 0;
    for (int rest = descriptor; length == 0 || rest > 0; rest /= 10) number[length++] = static_cast<char>('0' + rest % 10);
    std::size_t at = std::strlen(link);
    while (length > 0) link[at++] = number[--length];
    link[at] = '\0';

    char path[4096];
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size <= 0) return false;
    path[size] = '\0';
    const char* slash = std::strrchr(path, '/');
    const char* base = slash == nullptr ? path : slash + 1;
    const std::size_t name_length = std::strlen(name);
    return std::strncmp(base, name, name_length) == 0 && std::strncmp(base + name_length, ".new-", 5) == 0;
}

void say(const char* text) {
    const ssize_t ignored = ::write(2, text, std::strlen(text));
    static_cast<void>(ignored);
}

}  // namespace

extern "C" int close(int descriptor) {
    const char* held = std::getenv("VELMORA_HOLD_SAVE_OF");
    if (held != nullptr && is_new_file_of(descriptor, held)) {
        say("hold_save: the save of ");
        say(held);
        say(" is held\n");
        for (;;) ::pause();
    }
    using Close = int (*)(int);
    Close next = nullptr;
    void* symbol = ::dlsym(RTLD_NEXT, "close");
    std::memcpy(&next, &symbol, sizeof next);
    return next(descriptor);
}
