// ESLint's settings for the page's script and its tests, run from the top
// of the source tree by `make test-web`:
//   tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.mjs
import js from '@eslint/js';
import globals from 'globals';

// What the program's generated script gives the page's script: its Module
// object and the runtime functions the build exports to it.
const kEmscriptenRuntime = {
  Module: 'readonly', stackSave: 'readonly', stackRestore: 'readonly', stackAlloc: 'readonly',
  allocateUTF8OnStack: 'readonly', UTF8ToString: 'readonly', HEAPU8: 'readonly', HEAP32: 'readonly',
};

export default [
  {
    // A template the build fills in (its list of files is not JavaScript
    // until then).
    ignores: ['programs/page/service-worker.js', '**/node_modules/', 'build*/'],
  },
  js.configs.recommended,
  {
    rules: {
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  {
    files: ['programs/page/script/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.browser, ...kEmscriptenRuntime },
    },
    rules: {
      // Emscripten's script optimizer, which reads the joined script,
      // cannot read destructuring.
      'no-restricted-syntax': ['error',
        { selector: 'ObjectPattern', message: 'No destructuring: Emscripten\'s script optimizer cannot read it.' },
        { selector: 'ArrayPattern', message: 'No destructuring: Emscripten\'s script optimizer cannot read it.' }],
    },
  },
  {
    // The page's first script, a classic script of its own.
    files: ['programs/page/early-compile.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  {
    files: ['cmake/**/*.mjs', 'tests/web/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    // The browser test's functions that run in the page.
    files: ['tests/web/**/*.mjs'],
    languageOptions: { globals: { ...globals.browser, Page: 'readonly', axe: 'readonly' } },
  },
];
