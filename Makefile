# The project's commands. `make play` and `make test` are the two a newcomer needs.
JOBS    ?= $(shell nproc)
RELEASE := build/release
SANITIZE := build/sanitize
TSAN := build/tsan
WEB := build/web
WEB_PAGE := $(WEB)/page
WEB_CHECKS := $(WEB)/checks
CTEST_FLAGS := --output-on-failure -j $(JOBS)

.PHONY: deps release sanitize tsan web serve-web serve-public attack test test-release test-sanitize fuzz fuzz-smoke play bench sameness load clean

deps:
	bash scripts/install-deps

release: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLBRISK_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

# The browser build: SDL2, FreeType and SDL2_ttf built with emcc once into $(WEB)/prefix, then
# the game with emcc into the page's files in $(WEB_PAGE), and the browser checks into theirs in
# $(WEB_CHECKS). Debian's emcc finds its JavaScript modules only on NODE_PATH.
web:
	bash scripts/install-deps --web
	JOBS=$(JOBS) bash scripts/build-web-libs $(WEB)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DKOLBRISK_WEB_PREFIX=$(CURDIR)/$(WEB)/prefix -DKOLBRISK_WEB_PAGE_OUT=$(CURDIR)/$(WEB_PAGE) \
	  -DKOLBRISK_WEB_CHECKS_OUT=$(CURDIR)/$(WEB_CHECKS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB)/game -j $(JOBS)

# The page and the local services on one origin, http://127.0.0.1:$(PORT)/, until Ctrl-C.
PORT ?= 8080
serve-web: release
	bash scripts/serve-web $(RELEASE) $(WEB_PAGE) $(PORT)

# The services behind the public front (nginx) on http://127.0.0.1:$(PORT)/ and HTTPS on the next
# port, until Ctrl-C; DATA is the services' data folder.
DATA ?= $(HOME)/.local/share/kolbrisk/public-services
serve-public: release
	bash scripts/serve-public --port $(PORT) --data-dir $(DATA) --build $(RELEASE)

# The attack suite's full form: every attack for ATTACK_SECONDS (default 30) against the front.
ATTACK_SECONDS ?= 30
attack: release
	bash scripts/attack-front --build $(RELEASE) --seconds $(ATTACK_SECONDS)

# The browser tests in the Release build play the page that `web` makes and run its checks.
test-release: release web
	ctest --test-dir $(RELEASE) $(CTEST_FLAGS)

test-sanitize: sanitize
	ctest --test-dir $(SANITIZE) $(CTEST_FLAGS)

# Two whole apps in headless worlds of their own, played on two threads at once under
# ThreadSanitizer: a report fails it. make test runs it (its build and run took 2.5 minutes on two
# busy cores).
tsan: deps
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLBRISK_TSAN=ON
	cmake --build $(TSAN) -j $(JOBS) --target tests_shell
	$(TSAN)/tests/tests_shell --gtest_filter='ParallelWorldsTest.*'

# Every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan and UBSan), one after the
# other; findings stay in build/fuzz/findings/.
FUZZ_SECONDS ?= 300
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz

# The short run of every fuzz target that `make test` includes.
fuzz-smoke: deps
	FUZZ_SECONDS=20 JOBS=$(JOBS) bash scripts/fuzz

# Every test, in the Release build (with the browser build and its test in headless Chromium)
# and again under ASan and UBSan, two apps on two threads under ThreadSanitizer, then the fuzz
# smoke run.
test: test-release test-sanitize tsan fuzz-smoke

play: release
	bash scripts/play $(RELEASE) $(ARGS)

bench: release
	$(RELEASE)/bench/kolbrisk-bench

# Every game of the turn record replayed, unbroken and restored at each turn (make test replays
# a spread of 300 of them).
sameness: release
	$(RELEASE)/tools/kolbrisk-sameness check tests/data/turn-record.bin

# The full load runs, games of at least 180 moves: the fault run (4 instances on a PostgreSQL
# primary with a synchronous standby, the primary killed and the standby promoted mid-run,
# against 1 on SQLite) and beside it the table of 1 instance on SQLite and 4 and 8 on PostgreSQL
# through the front, from client addresses that each keep under the front's per-address rate;
# each prints games a second, p50 and p99.
LOAD_GAMES ?= 2000
LOAD_TABLE_GAMES ?= 20000
LOAD_TABLE_CLIENTS ?= 96
load: release
	KOLBRISK_LOAD_GAMES=$(LOAD_GAMES) KOLBRISK_LOAD_MIN_MOVES=180 KOLBRISK_LOAD_STRATEGY=6 \
	  KOLBRISK_LOAD_INSTANCES=4 KOLBRISK_LOAD_PLAYERS=8 \
	  KOLBRISK_LOAD_TABLE_GAMES=$(LOAD_TABLE_GAMES) KOLBRISK_LOAD_TABLE_CLIENTS=$(LOAD_TABLE_CLIENTS) \
	  KOLBRISK_LOAD_TABLE_INSTANCES=4,8 \
	  $(RELEASE)/tests/tests_services --gtest_filter='LoadFaultTest.*:LoadTableTest.*'

clean:
	rm -rf build
