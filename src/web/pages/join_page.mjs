#!/usr/bin/env node
// Joins one page folder into a single self-contained HTML document, the form the executable
// embeds and serves byte for byte.
//
//   node join_page.mjs <page folder>/index.html <output.html>
//
// In the folder's index.html every <link rel="stylesheet" href="…"> becomes a <style> with that
// file's text, and the one <script type="module" src="…"> becomes an inline module holding its
// entry module and everything it imports. The folder itself stays a working page of ES modules,
// so tests can import single modules from it directly.
//
// The module forms understood are the plain ones the pages use:
//   import { a, b as c } from './x.js';   import * as x from './x.js';   import './x.js';
//   export function f / export async function f / export const|let|class x / export { a, b }
// Anything else (default exports, bare specifiers, re-exports) is refused with an error, so a
// page never ships half-joined. Each module keeps its own scope; imports are bound once, so a
// module exports functions and constants, not variables it reassigns later.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, resolve, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

export class JoinError extends Error {}

const importPattern =
  /^[ \t]*import\s+(?:(\{[^}]*\})\s*from\s*|\*\s+as\s+([A-Za-z_$][\w$]*)\s+from\s*)?(['"])([^'"]+)\3\s*;?[ \t]*$/gm;
const exportDeclaration =
  /^([ \t]*)export\s+((?:async\s+)?function\s*\*?\s*|const\s+|let\s+|class\s+)([A-Za-z_$][\w$]*)/gm;
const exportList = /^[ \t]*export\s*\{([^}]*)\}\s*;?[ \t]*$/gm;

function specifierNames(list, file) {
  // "{ a, b as c }" -> [["a", "a"], ["b", "c"]]: [exported name, local name]
  return list.replace(/^\{|\}$/g, '').split(',').map(s => s.trim()).filter(Boolean).map(s => {
    const m = /^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/.exec(s);
    if (!m) throw new JoinError(`${file}: cannot read the import or export name "${s}"`);
    return [m[1], m[2] ?? m[1]];
  });
}

function readModule(path, root) {
  const label = relative(root, path);
  let text;
  try {
    text = readFileSync(path, 'utf8');
  } catch (e) {
    throw new JoinError(`${label}: ${e.code === 'ENOENT' ? 'no such module' : e.message}`);
  }
  const imports = [];
  const exports = [];
  let body = text.replace(importPattern, (_, names, namespace, _q, specifier) => {
    if (!specifier.startsWith('./') && !specifier.startsWith('../')) {
      throw new JoinError(`${label}: only relative imports can be joined ("${specifier}")`);
    }
    const target = resolve(dirname(path), specifier);
    imports.push({ target, names: names ? specifierNames(names, label) : [], namespace });
    return '';
  });
  body = body.replace(exportDeclaration, (_, indent, kind, name) => {
    exports.push([name, name]);
    return indent + kind + name;
  });
  body = body.replace(exportList, (_, list) => {
    for (const [local, exported] of specifierNames(list, label)) exports.push([exported, local]);
    return '';
  });
  const leftover = /^[ \t]*(import|export)\b(?!\s*\()/m.exec(body);
  if (leftover) {
    const line = body.slice(0, leftover.index).split('\n').length;
    throw new JoinError(`${label}:${line}: this ${leftover[1]} form cannot be joined`);
  }
  return { path, label, body, imports, exports };
}

// Modules in dependency order (each after everything it imports), starting from the entry.
function collectModules(entry, root) {
  const ordered = [];
  const state = new Map(); // path -> 'visiting' | 'done'
  const visit = (path, from) => {
    if (state.get(path) === 'done') return;
    if (state.get(path) === 'visiting') {
      throw new JoinError(`${relative(root, from)}: import cycle through ${relative(root, path)}`);
    }
    state.set(path, 'visiting');
    const module = readModule(path, root);
    for (const i of module.imports) visit(i.target, path);
    state.set(path, 'done');
    ordered.push(module);
  };
  visit(entry, entry);
  return ordered;
}

export function joinModules(entry, root) {
  const modules = collectModules(entry, root);
  const ids = new Map(modules.map((m, n) => [m.path, `__module${n}`]));
  const byPath = new Map(modules.map(m => [m.path, m]));
  return modules.map(m => {
    const bindings = m.imports.map(i => {
      const id = ids.get(i.target);
      if (i.namespace) return `const ${i.namespace} = ${id};`;
      const offered = new Set(byPath.get(i.target).exports.map(([name]) => name));
      for (const [name] of i.names) {
        if (!offered.has(name)) throw new JoinError(`${m.label}: ${byPath.get(i.target).label} exports no "${name}"`);
      }
      return i.names.length ? `const { ${i.names.map(([n, l]) => (n === l ? n : `${n}: ${l}`)).join(', ')} } = ${id};` : '';
    }).filter(Boolean);
    const returned = m.exports.map(([name, local]) => (name === local ? name : `${name}: ${local}`));
    return `// ${m.label}\nconst ${ids.get(m.path)} = Object.freeze((() => {\n${bindings.join('\n')}\n${m.body.trim()}\nreturn { ${returned.join(', ')} };\n})());\n`;
  }).join('\n');
}

function guardInline(text, tag, label) {
  if (new RegExp(`</${tag}`, 'i').test(text)) {
    throw new JoinError(`${label}: contains "</${tag}", which would end the inline <${tag}> early`);
  }
  return text;
}

export function joinPage(indexPath) {
  const root = dirname(resolve(indexPath));
  let html = readFileSync(indexPath, 'utf8');
  html = html.replace(/<link\s+rel="stylesheet"\s+href="([^"]+)"\s*\/?>/g, (_, href) => {
    const path = resolve(root, href);
    const css = readFileSync(path, 'utf8');
    return `<style>/* ${href} */\n${guardInline(css, 'style', href).trim()}\n</style>`;
  });
  let entries = 0;
  html = html.replace(/<script\s+type="module"\s+src="([^"]+)"\s*><\/script>/g, (_, src) => {
    entries += 1;
    const joined = joinModules(resolve(root, src), root);
    return `<script type="module">\n${guardInline(joined, 'script', src)}</script>`;
  });
  if (entries !== 1) throw new JoinError(`${indexPath}: needs exactly one <script type="module" src>, found ${entries}`);
  if (/<link\s+rel="stylesheet"|<script\b[^>]*\bsrc=/i.test(html)) {
    throw new JoinError(`${indexPath}: a stylesheet or script reference was left that the joiner cannot inline`);
  }
  return html;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [input, output] = process.argv.slice(2);
  if (!input || !output) {
    console.error('usage: join_page.mjs <page folder>/index.html <output.html>');
    process.exit(2);
  }
  try {
    const html = joinPage(input);
    mkdirSync(dirname(output), { recursive: true });
    writeFileSync(output, html);
  } catch (e) {
    console.error(`join_page: ${e instanceof JoinError ? e.message : e.stack}`);
    process.exit(1);
  }
}
