#pragma once

// The governing reserve factor of a [0/45/-45/90]s carbon plate in tension,
// computed inside the shared library.
__attribute__((visibility("default"))) float plugin_reserve_factor();
