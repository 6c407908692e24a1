// listing.js - the source listing: the file the routines of the code on show live in
// (src/tris.cpp, or src/taught.cpp for the sorts as taught), as the page embeds it when it
// is built, a line to an element numbered as the compiler numbers it; the line of the
// current operation (or call) is marked and scrolled into view inside the listing's own box.
/* exported makeListing */

function makeListing(code, files) {
  const linesOf = (shown) =>
    shown.lines.map((text, k) => {
      const line = document.createElement('span');
      line.className = 'line';
      line.dataset.line = String(k + 1);
      line.textContent = `${text}\n`;
      return line;
    });
  let file = null;
  let lines = [];
  let current = null;
  const box = code.parentElement; // positioned: a line's offsetTop is inside it
  // Scrolls the box to the current line where it is out of view: a third of the way
  // down, or higher where the line (wrapped on a narrow screen) would not fit whole.
  // Measured to the fraction of a pixel: a line's offsetTop and offsetHeight are rounded,
  // and may put a line half a pixel past the box in view.
  const reveal = () => {
    if (!current) return;
    const line = current.getBoundingClientRect();
    const top = line.top - box.getBoundingClientRect().top - box.clientTop + box.scrollTop;
    const { height } = line;
    if (top < box.scrollTop || top + height > box.scrollTop + box.clientHeight) {
      box.scrollTop = Math.max(0, top - Math.max(0, Math.min(box.clientHeight / 3, box.clientHeight - height)));
    }
  };
  return {
    get name() {
      return file.name;
    },
    // Lists the file of that name, made once for each file shown.
    use(name) {
      if (file?.name === name) return;
      file = files.find((f) => f.name === name);
      lines = linesOf(file);
      current = null;
      code.replaceChildren(...lines);
    },
    // Marks line n (from 1), or none; the box scrolls only when the line is out of view.
    show(n) {
      const line = n >= 1 && n <= lines.length ? lines[n - 1] : null;
      if (line === current) return;
      if (current) {
        current.classList.remove('current');
        current.removeAttribute('aria-current');
      }
      current = line;
      if (!line) return;
      line.classList.add('current');
      line.setAttribute('aria-current', 'true');
      reveal();
    },
    // The line in view again after the box changed its height (in Large the panels beside
    // it grow and shrink from step to step).
    reveal,
  };
}
