// listing.js - the source listing: the file the routines live in, as the page embeds it
// when it is built, a line to an element numbered as the compiler numbers it; the line
// of the current operation (or call) is marked and scrolled into view inside the
// listing's own box.
/* exported makeListing */

function makeListing(code, file) {
  const lines = file.lines.map((text, k) => {
    const line = document.createElement('span');
    line.className = 'line';
    line.dataset.line = String(k + 1);
    line.textContent = `${text}\n`;
    return line;
  });
  code.replaceChildren(...lines);
  let current = null;
  const box = code.parentElement; // positioned: a line's offsetTop is inside it
  // Scrolls the box to the current line where it is out of view: a third of the way
  // down, or higher where the line (wrapped on a narrow screen) would not fit whole.
  const reveal = () => {
    if (!current) return;
    const top = current.offsetTop;
    const height = current.offsetHeight;
    if (top < box.scrollTop || top + height > box.scrollTop + box.clientHeight) {
      box.scrollTop = Math.max(0, top - Math.max(0, Math.min(box.clientHeight / 3, box.clientHeight - height)));
    }
  };
  return {
    name: file.name,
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
