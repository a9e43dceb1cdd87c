# Quillora: `make run` builds and starts the program, `make test` builds and
# runs every test suite. Both first install what is missing (Debian 12):
# `make run` what building and running need, `make test` also the test tools.

BUILD     ?= build
NATIVE    := $(BUILD)/native
WASM      := $(BUILD)/wasm
BUILD_TYPE ?= RelWithDebInfo
JOBS      ?= $(shell nproc)
export NODE_PATH := /usr/share/nodejs

.PHONY: all deps test-deps run test native wasm ui bundle clean

all: native

deps: $(BUILD)/.deps-run-stamp node_modules/.package-lock.json

# The test tools; installed after the packages of the build, never alongside.
test-deps: $(BUILD)/.deps-test-stamp

$(BUILD)/.deps-run-stamp: scripts/install-deps.sh
	bash scripts/install-deps.sh run
	@mkdir -p $(BUILD) && touch $@

$(BUILD)/.deps-test-stamp: scripts/install-deps.sh | $(BUILD)/.deps-run-stamp
	bash scripts/install-deps.sh test
	@mkdir -p $(BUILD) && touch $@

node_modules/.package-lock.json: package-lock.json | $(BUILD)/.deps-run-stamp
	npm ci --no-audit --no-fund

# The engines as WebAssembly ES modules for the interface, generated into
# ui/document/generated/ and ui/flowers/generated/ (git-ignored), where the
# interface imports them from.
wasm: deps
	emcmake cmake -S engine -B $(WASM) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQUILLORA_ENGINE_MODULE_DIR=$(CURDIR)/ui/document/generated \
	  -DQUILLORA_FLORA_MODULE_DIR=$(CURDIR)/ui/flowers/generated >/dev/null
	cmake --build $(WASM) -j $(JOBS)

# The interface, built into dist/ (embedded into the host at its build).
ui: wasm
	npm run --silent build

native: ui
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

# The install layout: one file, the host executable with the interface
# embedded. Target "linux-x86_64" is that file gzipped; scripts/release.sh
# signs it and prints its manifest entry.
BUNDLE := $(BUILD)/bundle/quillora-linux-x86_64.gz
bundle: native
	@mkdir -p $(dir $(BUNDLE))
	gzip -9 -n -c $(NATIVE)/host/gtk/quillora > $(BUNDLE).tmp && mv $(BUNDLE).tmp $(BUNDLE)
	@echo "$(BUNDLE)"

run: native
	$(NATIVE)/host/gtk/quillora

test: test-deps native
	bash scripts/run-tests.sh

clean:
	rm -rf $(BUILD) dist
