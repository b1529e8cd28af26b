// SPDX-License-Identifier: MIT
// node validate.js SBOM: CycloneDX's own validator against the 1.6 JSON schema, offline, and
// every licence expression through SPDX's grammar, which the schema leaves unchecked.
'use strict';
const fs = require('fs');
const {Validation} = require('@cyclonedx/cyclonedx-library');
const parse = require('spdx-expression-parse');

if (process.argv.length !== 3 || process.argv[2] === '--help') {
  console.log('Usage: node validate.js SBOM (a CycloneDX 1.6 JSON file): exit code 0 if valid');
  process.exit(process.argv[2] === '--help' ? 0 : 2);
}

(async () => {
  const text = fs.readFileSync(process.argv[2], 'utf8');
  const errors = await new Validation.JsonStrictValidator('1.6').validate(text);
  if (errors !== null) {
    console.log(JSON.stringify(errors, null, 2));
    process.exit(1);
  }
  let bad = 0;
  const walk = (node) => {
    if (Array.isArray(node)) return node.forEach(walk);
    if (node === null || typeof node !== 'object') return;
    if (typeof node.expression === 'string') {
      try {
        parse(node.expression);
      } catch (e) {
        console.log(`not an SPDX expression: ${node.expression}`);
        bad++;
      }
    }
    Object.values(node).forEach(walk);
  };
  walk(JSON.parse(text));
  process.exit(bad ? 1 : 0);
})().catch((e) => {
  console.log(e.stack);
  process.exit(1);
});
