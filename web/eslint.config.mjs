// eslint.config.mjs - the lint of the page's JavaScript. The page's parts (js/*.js) are
// joined into one classic script: each says in a /* global */ comment what it takes
// from the parts before it and in an /* exported */ comment what it gives them, and
// assemble.mjs checks that each name taken is given by an earlier part. Here no-undef
// holds a part to the names it says it takes, and no-shadow keeps its own names from
// hiding them.
const browser = [
  'document',
  'window',
  'history',
  'location',
  'navigator',
  'setTimeout',
  'clearTimeout',
  'Element',
  'HTMLButtonElement',
  'TextEncoder',
  'TextDecoder',
  'WebAssembly',
  'atob',
  'Blob',
  'Response',
  'DecompressionStream',
  'getComputedStyle',
  'performance',
  'ResizeObserver',
  'matchMedia',
  'requestAnimationFrame',
  'cancelAnimationFrame',
  'AudioContext',
];
const node = ['process', 'console', 'URL'];
const asGlobals = (names) => Object.fromEntries(names.map((name) => [name, 'readonly']));

// A sort is named by its view's file alone (drawsSort): elsewhere the page asks its view.
const sortNamed = [
  {
    selector: "BinaryExpression[right.type='Literal'][left.property.name='name'][left.object.name=/sort/i]",
    message: "a sort is named by its view's file alone",
  },
  {
    selector: "BinaryExpression[right.type='Literal'][left.property.name='name'][left.object.property.name=/sort/i]",
    message: "a sort is named by its view's file alone",
  },
];
// The page's state changes through its actions alone, in state.js: elsewhere nothing
// assigns to it, nor to its parts (state.race.at), nor fills or empties one in place.
// How far down the state the change is, as the path from what is changed to the name
// `state`: state.race = ..., state.race.at = ..., state.predict.marks.set(...).
const toState = ['', 'object.', 'object.object.'];
const stateChanged = toState
  .flatMap((path) => [
    `AssignmentExpression[left.${path}object.name='state']`,
    `UpdateExpression[argument.${path}object.name='state']`,
    `CallExpression[callee.object.name='Object'][callee.property.name='assign'][arguments.0.${path}name='state']`,
    `CallExpression[callee.property.name=/^(set|add|delete|clear|push|pop|shift|unshift|splice|fill|sort|reverse)$/][callee.${path}object.name='state']`,
  ])
  .map((selector) => ({ selector, message: "the state changes through an action (state.js's makeActions)" }));

const rules = {
  'no-undef': 'error',
  'no-shadow': ['error', { builtinGlobals: true, hoist: 'all' }],
  'no-unused-vars': ['error', { vars: 'all', args: 'after-used', caughtErrors: 'all' }],
  'no-redeclare': ['error', { builtinGlobals: true }],
  'no-global-assign': 'error',
  'no-const-assign': 'error',
  'no-dupe-keys': 'error',
  'no-unreachable': 'error',
  'no-restricted-syntax': ['error', ...sortNamed],
};

export default [
  { linterOptions: { reportUnusedDisableDirectives: 'error' } },
  {
    files: ['js/**/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'script', globals: asGlobals(browser) },
    rules: { ...rules, 'no-restricted-syntax': ['error', ...sortNamed, ...stateChanged] },
  },
  { files: ['js/state.js'], rules: { 'no-restricted-syntax': ['error', ...sortNamed] } },
  {
    // The tests run in Node.js, and hand some of their functions to the page to run there.
    files: ['*.mjs', 'test/**/*.mjs'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: asGlobals(node) },
    rules,
  },
  { files: ['test/**/*.mjs'], languageOptions: { globals: asGlobals(browser) } },
];
