# The two everyday commands are `make run` and `make test`; see the README.
BUILD      ?= build
SANBUILD   ?= build-sanitize
FUZZBUILD  ?= build-fuzz
BENCHBUILD ?= build-bench
ARMBUILD   ?= build-arm64
HOSTBUILD  ?= build-host
WEBBUILD   ?= build-emscripten
WEBSITE    ?= build-web
WEBPORT    ?= 8000
JOBS       ?= $(shell nproc)
CMAKEFLAGS ?=
PREFIX     ?= /usr/local

.PHONY: setup configure build run test test-sanitize clean fuzz-build fuzz fuzz-smoke fuzz-long bench check-static test-arm64 install package web serve-web test-web-script test-web lighthouse

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKEFLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds the window program alone (not the tests) and starts it; the build's
# messages are kept in $(BUILD)/run-build.log and shown only when it fails.
# It needs no npm package. A run that ends with a run-time error or a break
# (Ctrl+Break, closing the window) ends with a line that says so, and make
# does not report it as a failed command (see scripts/run-window.sh).
run: configure
	@echo "make run: building $(BUILD)/slopewright"
	@cmake --build $(BUILD) --target slopewright -j $(JOBS) >$(BUILD)/run-build.log 2>&1 \
	  || { cat $(BUILD)/run-build.log; exit 1; }
	@scripts/run-window.sh $(BUILD)/slopewright

# Every test, the window's end-to-end scenarios in virtual X servers among
# them, side by side: about 25 s on 15 cores once built, most of it the
# program's own pauses (credits of 10 s, the longest scenario some 25 s).
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the programs, the desktop entry, icons, metainfo and manual pages
# under PREFIX; DESTDIR, when given, is put in front of every path.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD): slopewright_VERSION_ARCH.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

test-sanitize: setup
	@cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DSLOPEWRIGHT_SANITIZE=ON $(CMAKEFLAGS) >/dev/null
	@cmake --build $(SANBUILD) -j $(JOBS)
	@cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build of
# their own. `make fuzz` gives each about a minute, `make fuzz-smoke` 10 s,
# `make fuzz-long` an hour.
fuzz-build: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLOPEWRIGHT_FUZZ=ON -DSLOPEWRIGHT_WINDOW=OFF $(CMAKEFLAGS) >/dev/null
	@cmake --build $(FUZZBUILD) --target fuzz_targets -j $(JOBS)

fuzz: fuzz-build
	@fuzz/run.sh 60 $(FUZZBUILD)

fuzz-smoke: fuzz-build
	@fuzz/run.sh 10 $(FUZZBUILD)

# Each target for an hour, nine at once; then fuzz/merge-corpus.sh folds
# what they found into the committed corpus.
fuzz-long: fuzz-build
	@fuzz/run.sh 3600 $(FUZZBUILD) 9

# Benchmarks in a Release build of their own, then whole processes, peak
# memory, a batch of graphs and the page's file sizes (after `make web`):
# every figure of docs/figures.md; bench/run.sh says what each step measures.
bench: setup
	@CMAKEFLAGS="$(CMAKEFLAGS)" bench/run.sh $(BENCHBUILD) $(WEBSITE) $(JOBS)

# The arm64 cross build with its tests under qemu-aarch64 (no window), then
# the replay corpus on both processors: every output must be byte-identical.
# The font converter and the native replay come from a build for this machine.
test-arm64:
	@scripts/setup.sh --arm64
	@cmake -S . -B $(HOSTBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLOPEWRIGHT_WINDOW=OFF $(CMAKEFLAGS) >/dev/null
	@cmake --build $(HOSTBUILD) --target bitmap-font-converter slopewright-replay -j $(JOBS)
	@cmake -S . -B $(ARMBUILD) --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSLOPEWRIGHT_WINDOW=OFF -DSLOPEWRIGHT_HOST_FONT_CONVERTER=$(CURDIR)/$(HOSTBUILD)/bitmap-font-converter $(CMAKEFLAGS) >/dev/null
	@cmake --build $(ARMBUILD) -j $(JOBS)
	@cd $(ARMBUILD) && ctest --output-on-failure -j $(JOBS)
	@scripts/replay-corpus.sh $(HOSTBUILD)/corpus $(HOSTBUILD)/slopewright-replay
	@scripts/replay-corpus.sh $(ARMBUILD)/corpus qemu-aarch64 -L /usr/aarch64-linux-gnu $(ARMBUILD)/slopewright-replay
	@diff -r $(HOSTBUILD)/corpus $(ARMBUILD)/corpus
	@echo "test-arm64: the replay corpus is byte-identical on x86-64 and arm64"

# The page: the program built with Emscripten into $(WEBSITE) (index.html,
# slopewright.js, slopewright.wasm, its style, manifest, icons and service
# worker). The glyph tables come from the native build's converter, the
# icons from its replay tool and icon maker; Emscripten's optimizer finds its Node modules through
# NODE_PATH. Like `make run`, it prints one line; the build's messages go to
# $(WEBBUILD)/web-build.log and are shown only when it fails.
web: configure
	@echo "make web: building $(WEBSITE)/"
	@mkdir -p $(WEBBUILD)
	@{ cmake --build $(BUILD) --target bitmap-font-converter slopewright-replay icon-maker -j $(JOBS) \
	  && NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DSLOPEWRIGHT_HOST_FONT_CONVERTER=$(abspath $(BUILD))/bitmap-font-converter \
	    -DSLOPEWRIGHT_HOST_REPLAY=$(abspath $(BUILD))/slopewright-replay \
	    -DSLOPEWRIGHT_HOST_ICON_MAKER=$(abspath $(BUILD))/icon-maker \
	    -DSLOPEWRIGHT_WEB_OUTPUT_DIR=$(abspath $(WEBSITE)) $(CMAKEFLAGS) \
	  && NODE_PATH=/usr/share/nodejs cmake --build $(WEBBUILD) -j $(JOBS); } >$(WEBBUILD)/web-build.log 2>&1 \
	  || { cat $(WEBBUILD)/web-build.log; exit 1; }

# Served on 127.0.0.1 with the headers a deploy sends (compression from the
# build's .br and .gz copies, caching, the Content-Security-Policy with
# frame-ancestors): scripts/serve-web.py, and docs/page.md's deploy section.
serve-web: web
	@scripts/serve-web.py --port $(WEBPORT) $(WEBSITE)

# The page's script linted and its pure logic table-tested under Node (no
# build needed), then the headers scripts/serve-web.py sends, and the page
# end to end in headless Chromium, against the replay tool's pictures. The
# only targets that install the browser test's npm packages.
test-web-script: setup
	@scripts/setup.sh --web-tests
	@tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.mjs programs/page cmake tests/web
	@cd tests/web && node --test fit.test.mjs device-field.test.mjs words.test.mjs sound.test.mjs

test-web: test-web-script web build
	@cd tests/web && SLOPEWRIGHT_WEB_DIR=$(abspath $(WEBSITE)) \
	  SLOPEWRIGHT_REPLAY=$(abspath $(BUILD))/slopewright-replay node --test --test-concurrency=1 serve-web.test.mjs page.test.mjs

# Lighthouse's audit on a throttled phone, three runs against the page as
# scripts/serve-web.py serves it, held to the scores docs/figures.md gives
# (tests/web/lighthouse.mjs; about 40 s, so apart from test-web).
lighthouse: test-web-script web
	@cd tests/web && node lighthouse.mjs $(abspath $(WEBSITE))

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD) $(BENCHBUILD) $(ARMBUILD) $(HOSTBUILD) $(WEBBUILD) $(WEBSITE)

# The formatter's layout and clang-tidy's checks (as CI runs them).
check-static: build
	@scripts/check-static.sh $(BUILD)
