# make test   install missing packages, configure, build, run every test
# make bench  optimised build, run the benchmarks
# make fuzz   libFuzzer targets built with clang, each run FUZZ_SECONDS
# make run    optimised build of penlark-cli, libpenlark-engine.so and libq7-deck.so, then the model of a sample document
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: deps test bench fuzz run clean

deps:
	./scripts/install-deps

test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPENLARK_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" $(CMAKE_FLAGS)
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENLARK_TESTS=OFF -DPENLARK_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*-bench; do echo "== $$b"; $$b || exit 1; done

fuzz: deps
	CC=clang-16 CXX=clang++-16 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPENLARK_TESTS=OFF -DPENLARK_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build build/fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/*-fuzz; do \
	  name=$$(basename $$f); mkdir -p build/fuzz/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS)s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus/$$name fuzz/seeds/$$name || exit 1; \
	done

run: deps
	cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENLARK_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build/run -j $(JOBS) --target penlark-cli-program penlark-engine q7-deck
	build/run/penlark-cli/penlark-cli model-docx testdata/docx/report.docx

clean:
	rm -rf build
