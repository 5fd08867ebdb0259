# The project's commands. `make play` and `make test` are the two a newcomer needs.
JOBS    ?= $(shell nproc)
RELEASE := build/release
SANITIZE := build/sanitize
CTEST_FLAGS := --output-on-failure -j $(JOBS)

.PHONY: deps release sanitize test test-release test-sanitize play bench clean

deps:
	bash scripts/install-deps

release: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLBRISK_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

test-release: release
	ctest --test-dir $(RELEASE) $(CTEST_FLAGS)

test-sanitize: sanitize
	ctest --test-dir $(SANITIZE) $(CTEST_FLAGS)

# Every test, in the Release build and again under ASan and UBSan.
test: test-release test-sanitize

play: release
	bash scripts/play $(RELEASE) $(ARGS)

bench: release
	$(RELEASE)/bench/kolbrisk-bench

clean:
	rm -rf build
