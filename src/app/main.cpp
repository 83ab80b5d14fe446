#include "app/run_sequence.hpp"

#include <iostream>

int main() {
    velmora::text::Console console{std::cin, std::cout, std::cerr};
    return velmora::app::run_program(console, ".");
}
