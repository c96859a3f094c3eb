// Build step, run with Node (acorn from NODE_PATH, as Emscripten's own
// script optimizer finds it): joins the page's script modules into the one
// script put in front of the program's generated script, so the page
// fetches no more files than before.
//   node JoinScriptModules.mjs OUTPUT MODULE...
// The modules are listed in order, each after those it imports; the last
// is the page's entry, and its one export becomes the script's global of
// that name (the name the host's calls use). Every module's top-level
// names share one function's scope, so the modules must hold the plain
// forms this step can join, and it refuses the rest with one line and
// status 1:
// - `import { a, b } from './name.js';` of a module listed earlier (by its
//   file name, wherever it is), with names it exports, never renamed;
// - `export` in front of a declaration (no export lists, no defaults);
// - no top-level name declared by two modules.
// (The joined script has no 'use strict': Emscripten's optimizer turns the
// directive into a plain expression. The lint holds the modules to the
// rules of modules, which are strict.)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const acorn = createRequire(import.meta.url)('acorn');

function Refuse(file, message) {
  console.error(`JoinScriptModules: ${file}: ${message}`);
  process.exit(1);
}

// The names a top-level statement declares.
function DeclaredNames(statement) {
  if (statement.type === 'FunctionDeclaration' || statement.type === 'ClassDeclaration') return [statement.id.name];
  if (statement.type !== 'VariableDeclaration') return [];
  return statement.declarations.map(declarator => declarator.id.name);
}

// One module's text with its imports dropped and its exports' keyword
// removed, and the names it exports.
function JoinableModule(file, exportsOf) {
  const source = fs.readFileSync(file, 'utf8');
  let program;
  try {
    program = acorn.parse(source, { ecmaVersion: 'latest', sourceType: 'module', locations: true });
  } catch (error) {
    Refuse(file, error.message);
  }
  const cuts = [];
  const exported = new Set();
  const declared = [];
  for (const statement of program.body) {
    const line = `line ${statement.loc.start.line}`;
    if (statement.type === 'ImportDeclaration') {
      const from = path.basename(statement.source.value);
      const names = exportsOf.get(from);
      if (!statement.source.value.startsWith('./') || !names) {
        Refuse(file, `${line}: imports ${statement.source.value}, which is not a module listed before it`);
      }
      for (const specifier of statement.specifiers) {
        if (specifier.type !== 'ImportSpecifier' || specifier.imported.name !== specifier.local.name) {
          Refuse(file, `${line}: imports only by name, never renamed, default or namespace`);
        }
        if (!names.has(specifier.local.name)) Refuse(file, `${line}: ${from} exports no ${specifier.local.name}`);
      }
      cuts.push([statement.start, statement.end]);
    } else if (statement.type === 'ExportNamedDeclaration' && statement.declaration) {
      for (const name of DeclaredNames(statement.declaration)) exported.add(name);
      declared.push(...DeclaredNames(statement.declaration));
      cuts.push([statement.start, statement.declaration.start]);
    } else if (statement.type.startsWith('Export')) {
      Refuse(file, `${line}: exports only with \`export\` in front of a declaration`);
    } else {
      declared.push(...DeclaredNames(statement));
    }
  }
  let text = '';
  let at = 0;
  for (const [start, end] of cuts) {
    text += source.slice(at, start);
    at = end;
  }
  text += source.slice(at);
  return { text: text.replace(/^\n+/, '').trimEnd(), exported, declared };
}

const [output, ...modules] = process.argv.slice(2);
if (!output || modules.length === 0) {
  console.error('usage: node JoinScriptModules.mjs OUTPUT MODULE...');
  process.exit(2);
}
const exportsOf = new Map();
const declaredIn = new Map();
const parts = [];
let entry = null;
for (const file of modules) {
  const joinable = JoinableModule(file, exportsOf);
  for (const name of joinable.declared) {
    if (declaredIn.has(name)) Refuse(file, `declares ${name}, which ${declaredIn.get(name)} declares too`);
    declaredIn.set(name, path.basename(file));
  }
  exportsOf.set(path.basename(file), joinable.exported);
  parts.push(`// ${path.basename(file)}\n${joinable.text}\n`);
  entry = [...joinable.exported];
}
if (entry.length !== 1) Refuse(modules.at(-1), 'the entry exports exactly one name, the global');
const global = entry[0];
fs.writeFileSync(output,
                 `// The page's script, joined by the build from its modules in programs/page/script\n` +
                 `// (cmake/JoinScriptModules.mjs).\n` +
                 `var ${global} = (function () {\n${parts.join('\n')}\nreturn ${global};\n})();\n`);
