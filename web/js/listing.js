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
      const box = code.parentElement; // positioned: the line's offsetTop is inside it
      const top = line.offsetTop;
      if (top < box.scrollTop || top + line.offsetHeight > box.scrollTop + box.clientHeight) {
        box.scrollTop = Math.max(0, top - box.clientHeight / 3);
      }
    },
  };
}
