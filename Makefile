# Thin wrapper around CMake: `make run` builds the program and starts it on the
# shipped example data in a scratch folder; `make test` builds and runs every test.
BUILD_DIR ?= build
RUN_DIR ?= run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test clean

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	mkdir -p $(RUN_DIR)
	cp examples/PROPERTY examples/FSTRS.DAT examples/LAMINATE $(RUN_DIR)/
	cd $(RUN_DIR) && ../$(BUILD_DIR)/velmora

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(RUN_DIR)
