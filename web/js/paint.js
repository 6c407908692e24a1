// paint.js - the writing of the page's own elements: the render describes each (state.js),
// paint writes it where the page shows something else. An element that already shows
// what it should is left as it is, so that a render of an unchanged state writes nothing
// and a step rewrites only what it changes.
/* exported paintElements */

// Each description is [element, what]; what holds any of
//   text: its text;
//   attrs: { name: value }, null for none;
//   props: { name: value }, a property (a field's value, a box checked, disabled);
//   classes: { name: on };
//   items: texts, one list item each: an item kept while its text stays (a step changes
//     the innermost few of the calls open, and the taught quick sort on sorted values
//     nests hundreds, whose words laid out anew at each step would cost more than the
//     rest of the step);
//   children: { key, make }: its children made anew by make() when key is another
//     (compared by ===: a string, or the rows of a trace);
//   field: { value, put }: the text of a field the learner edits, written only when
//     the state puts it there anew (put, a count), so that a render never takes back
//     what is being typed.
function paintElements(described) {
  for (const [e, what] of described) {
    if (what.text !== undefined && e.textContent !== what.text) e.textContent = what.text;
    for (const [name, value] of Object.entries(what.attrs ?? {})) {
      if (e.getAttribute(name) === value) continue;
      if (value === null) e.removeAttribute(name);
      else e.setAttribute(name, value);
    }
    for (const [name, value] of Object.entries(what.props ?? {})) if (e[name] !== value) e[name] = value;
    for (const [name, on] of Object.entries(what.classes ?? {}))
      if (e.classList.contains(name) !== on) e.classList.toggle(name, on);
    if (what.items) {
      what.items.forEach((t, k) => {
        const li = e.children[k] ?? e.appendChild(document.createElement('li'));
        if (li.textContent !== t) li.textContent = t;
      });
      while (e.children.length > what.items.length) e.lastElementChild.remove();
    }
    if (what.children && e.paintedKey !== what.children.key) {
      e.paintedKey = what.children.key;
      e.replaceChildren(...what.children.make());
    }
    if (what.field && e.paintedPut !== what.field.put) {
      e.paintedPut = what.field.put;
      e.value = what.field.value;
    }
  }
}
