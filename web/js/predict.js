// predict.js - Predict: stepping by operation, the page asks before an operation worth a
// question and waits for the answer. What each sort asks, and the words of its
// questions, are its view's (views.js); the answer is the library's own recorded
// operation, read from the trace, never worked out here. The questions settled, the
// first answers (the score) and the verdict on show are part of the page's one state
// (state.predict); the render draws them with the rest.
/* global $, operationAt, operationsOf, placeWords, replay, views, words */
/* exported drawPredict, focusQuestion, makePredict, newPredict, questionAt */

// Predict's part of the state, anew for each trace: on or off and the kinds the learner
// chose (kind -> asked or not, over each question's own default) go on from `before`.
function newPredict(before = null) {
  return {
    on: before?.on ?? false,
    chosen: before?.chosen ?? new Map(),
    settled: new Set(), // the questions answered right or revealed, never asked again
    first: new Map(), // each question's first answer: { kind, right }
    tried: null, // a wrong answer on show: { key, given }
    verdict: null, // { step, op, right, given, expected, reason }
    choice: null, // the index under the chooser of a bar question
    typed: '', // the digits typed for it
  };
}

// The words a question's `say` gives: a place with its value, a place alone, a
// comparison without its outcome ("A[3] = 4 <= pivot 5").
const say = {
  place: (p) => placeWords(p),
  slot: (p) => `${p.in}[${p.index}]`,
  comparison: (op) => `${placeWords(op.a)} ${op.orEqual ? '<=' : '<'} ${placeWords(op.b)}`,
};

// Where stepping by operation stands, as the questions read it (views.js).
function positionOf({ rows, operations, step, op: m }) {
  const row = rows[step];
  const count = operationsOf(row);
  const { memory, state } = replay(rows, operations, step, m);
  const op = (k) => operationAt(operations, row.firstOp + k);
  return { row, m, count, next: m < count ? op(m) : null, op, memory, state, say };
}

// The kinds of question a sort asks, each with whether it is asked now.
const chosenKinds = (state) =>
  Object.entries(views[state.sort.name].questions).map(([kind, q]) => ({
    kind,
    q,
    asked: state.predict.chosen.get(kind) ?? q.decisive,
  }));

// The question waiting at the position on show, or null: the first of the sort's kinds
// chosen that asks here and is not settled. { kind, q, at, key, answer }.
function questionAt(state) {
  const { predict, byOps, step, rows } = state;
  if (!predict.on || !byOps || step === 0 || step === rows.length - 1) return null;
  if (operationsOf(rows[step]) === 0) return null;
  let at = null;
  for (const { kind, q, asked } of chosenKinds(state)) {
    if (!asked) continue;
    const key = `${rows[step].firstOp + state.op} ${kind}`;
    if (predict.settled.has(key)) continue;
    at ??= positionOf(state);
    if (q.asks(at)) return { kind, q, at, key, answer: q.answer(at) };
  }
  return null;
}

// An answer in words: yes, no, A[3], ag[1].
function answerWords(place) {
  if (place === 'yes' || place === 'no') return words.text(place === 'yes' ? 'pageYes' : 'pageNo');
  const [name, index] = place.split(' ');
  return `${name}[${index}]`;
}

// The score of the trace so far, kind by kind in the view's order:
// "the pivot's place: 4 of 5; comparisons: 11 of 12".
function predictScore(state, atEnd) {
  const counts = new Map();
  for (const { kind, right } of state.predict.first.values()) {
    const c = counts.get(kind) ?? { right: 0, all: 0 };
    counts.set(kind, { right: c.right + (right ? 1 : 0), all: c.all + 1 });
  }
  if (counts.size === 0) return words.text('pageScoreNone');
  const parts = chosenKinds(state)
    .filter(({ kind }) => counts.has(kind))
    .map(({ kind, q }) => words.text('pageScoreOf', words.text(q.score), counts.get(kind).right, counts.get(kind).all));
  return words.text(atEnd ? 'pageScoreEnd' : 'pageScore', parts.join(words.text('pageScoreSeparator')));
}

const changeText = (e, text) => {
  if (e.textContent !== text) e.textContent = text;
};

// The control that answers a question of this kind, for the focus.
const answerControl = (asking) =>
  asking.q.choose === 'yesNo'
    ? $('answerYes')
    : asking.q.choose === 'bar'
      ? $('chooser')
      : [$('answerG'), $('answerD')].find((b) => !b.hidden);
function focusQuestion(state) {
  const asking = questionAt(state);
  if (asking) answerControl(asking)?.focus();
}

// The kinds of question the sort on show asks, each a choice, made once for each sort.
let kindsOf = null;
function drawKinds(state) {
  const box = $('askKinds');
  if (kindsOf !== state.sort || box.dataset.language !== document.documentElement.lang) {
    kindsOf = state.sort;
    box.dataset.language = document.documentElement.lang;
    const labels = chosenKinds(state).map(({ kind, q }) => {
      const label = document.createElement('label');
      const check = document.createElement('input');
      check.type = 'checkbox';
      check.dataset.kind = kind;
      label.append(check, ` ${words.text(q.score)}`);
      return label;
    });
    box.replaceChildren(box.firstElementChild, ...labels);
  }
  for (const { kind, asked } of chosenKinds(state)) box.querySelector(`[data-kind=${kind}]`).checked = asked;
}

// Draws Predict from the state: the question waiting, the verdict, the answers that fit
// the question, the score; and on the scene, the bar under the chooser. Returns the
// question waiting, or null.
let lastAsked = null;
function drawPredict(state, scene) {
  const p = state.predict;
  $('predict').checked = p.on;
  $('predictPanel').hidden = !p.on;
  if (!p.on) return null;
  drawKinds(state);
  const asking = questionAt(state);
  const tried = asking !== null && p.tried !== null && p.tried.key === asking.key ? p.tried : null;
  const verdict = p.verdict !== null && p.verdict.step === state.step && p.verdict.op === state.op ? p.verdict : null;
  changeText($('question'), asking ? asking.q.question(asking.at) : '');
  $('question').dataset.kind = asking ? asking.kind : '';
  changeText(
    $('verdict'),
    tried
      ? words.text('pageWrong', answerWords(tried.given))
      : verdict
        ? verdict.right
          ? words.text('pageRight', verdict.reason)
          : words.text('pageRevealed', answerWords(verdict.given), answerWords(verdict.expected), verdict.reason)
        : '',
  );
  $('verdict').dataset.right = verdict ? String(verdict.right) : tried ? 'false' : '';
  const choose = asking && !tried ? asking.q.choose : null;
  $('yesNo').hidden = choose !== 'yesNo';
  $('barAnswer').hidden = choose !== 'bar';
  $('cellAnswer').hidden = choose !== 'cell';
  $('retry').hidden = tried === null;
  if (choose === 'bar') {
    const [from, to] = asking.q.range(asking.at);
    p.choice = Math.max(from, Math.min(p.choice ?? from, to));
    const chooser = $('chooser');
    chooser.setAttribute('aria-valuemin', String(from));
    chooser.setAttribute('aria-valuemax', String(to));
    chooser.setAttribute('aria-valuenow', String(p.choice));
    chooser.setAttribute('aria-valuetext', `A[${p.choice}] = ${scene.values[p.choice]}`);
    changeText(chooser, `A[${p.choice}]`);
    scene.chosen = p.choice;
  }
  if (choose === 'cell') {
    const { memory, state: held, row } = asking.at;
    const { first, middle, size } = row.numbers;
    [
      ['answerG', 'ag', 'g', middle - first],
      ['answerD', 'ad', 'd', size - middle],
    ].forEach(([id, block, head, n]) => {
      const taken = held.taken[block];
      $(id).hidden = taken >= n;
      $(id).dataset.place = `${block} ${taken}`;
      changeText(
        $(id),
        words.text('pageHeadChoice', placeWords({ in: block, index: taken, value: memory[block][taken] }), head),
      );
    });
  }
  changeText($('score'), predictScore(state, state.step === state.rows.length - 1));

  // The focus stays where the answer is given; where that control is gone, it goes to
  // the next question's, or to Step forward.
  const focused = document.activeElement;
  const lost = focused === document.body || ($('answers').contains(focused) && focused.closest('[hidden]'));
  if (lost && (asking || lastAsked !== null)) (asking ? answerControl(asking) : $('forward'))?.focus();
  lastAsked = asking ? asking.key : null;
  return asking;
}

// The handlers of Predict: the choice, the kinds asked, the answers by mouse or by keys.
function makePredict(state, { render }, { setPlaying, stepBy, guarded }) {
  const p = () => state.predict;

  // A question settled: right, or revealed after a wrong answer. The verdict goes with
  // the real step: the operation asked about is made, unless another question waits
  // before it.
  function settle(asking, given, right) {
    p().settled.add(asking.key);
    p().tried = null;
    p().typed = '';
    const reason = asking.q.reason(asking.at, asking.answer);
    const verdict = { right, given, expected: asking.answer.place, reason };
    if (questionAt(state) === null) state.op += 1;
    p().choice = null;
    p().verdict = { ...verdict, step: state.step, op: state.op };
  }

  // An answer to the question waiting: its first answer counts in the score.
  function answer(given) {
    setPlaying(false);
    const asking = questionAt(state);
    if (asking === null) return;
    const right = given === asking.answer.place;
    if (!p().first.has(asking.key)) p().first.set(asking.key, { kind: asking.kind, right });
    if (right) settle(asking, given, true);
    else p().tried = { key: asking.key, given };
    render();
  }

  $('predict').addEventListener(
    'change',
    guarded(() => {
      p().on = $('predict').checked;
      // Predict asks before operations: it steps by operation.
      if (p().on && !state.byOps) stepBy(true);
      else render();
    }),
  );
  $('askKinds').addEventListener(
    'change',
    guarded((e) => {
      p().chosen.set(e.target.dataset.kind, e.target.checked);
      render();
    }),
  );
  $('answerYes').addEventListener(
    'click',
    guarded(() => answer('yes')),
  );
  $('answerNo').addEventListener(
    'click',
    guarded(() => answer('no')),
  );
  $('answerChoose').addEventListener(
    'click',
    guarded(() => answer(`A ${p().choice}`)),
  );
  for (const id of ['answerG', 'answerD'])
    $(id).addEventListener(
      'click',
      guarded(() => answer($(id).dataset.place)),
    );
  $('tryAgain').addEventListener(
    'click',
    guarded(() => {
      p().tried = null;
      render();
      focusQuestion(state);
    }),
  );
  $('reveal').addEventListener(
    'click',
    guarded(() => {
      const asking = questionAt(state);
      if (asking !== null && p().tried !== null) settle(asking, p().tried.given, false);
      render();
    }),
  );

  // A bar or a block's cell clicked answers the question that asks for one.
  $('bars').addEventListener(
    'click',
    guarded((e) => {
      const asking = questionAt(state);
      if (asking === null || p().tried !== null) return;
      const target = e.target instanceof Element ? e.target : null;
      if (asking.q.choose === 'bar' && target?.matches('rect.bar')) {
        const k = [...$('bars').querySelectorAll('rect.bar')].indexOf(target);
        const [from, to] = asking.q.range(asking.at);
        if (k >= from && k <= to) answer(`A ${k}`);
      } else if (asking.q.choose === 'cell' && target?.matches('rect.cell')) {
        answer(`${target.dataset.block} ${target.dataset.index}`);
      }
    }),
  );

  // The chooser: the arrows move it over the bars of the range, digits type an index,
  // Enter answers with the bar under it.
  function choose(k) {
    const asking = questionAt(state);
    if (asking === null || asking.q.choose !== 'bar') return;
    const [from, to] = asking.q.range(asking.at);
    p().choice = Math.max(from, Math.min(k, to));
    render();
  }
  const moves = { ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1 };
  $('chooser').addEventListener(
    'keydown',
    guarded((e) => {
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key in moves) choose((p().choice ?? 0) + moves[e.key]);
      else if (e.key === 'Home') choose(0);
      else if (e.key === 'End') choose(state.rows[0].values.length);
      else if (e.key === 'Enter') answer(`A ${p().choice}`);
      else return;
      p().typed = '';
      e.preventDefault();
    }),
  );

  // Keys anywhere but in a field that takes text: Y and N (and the language's own first letters of yes
  // and no) answer a comparison, digits an index, G and D a merge's heads.
  document.addEventListener(
    'keydown',
    guarded((e) => {
      if (e.altKey || e.ctrlKey || e.metaKey || e.defaultPrevented) return;
      if (e.target instanceof Element && e.target.closest('input:not([type]), input[type=text], select, textarea'))
        return;
      const asking = questionAt(state);
      if (asking === null || p().tried !== null) return;
      const key = e.key.toLowerCase();
      const initial = (name) => words.text(name).charAt(0).toLowerCase();
      if (asking.q.choose === 'yesNo' && (key === 'y' || key === initial('pageYes'))) answer('yes');
      else if (asking.q.choose === 'yesNo' && (key === 'n' || key === initial('pageNo'))) answer('no');
      else if (asking.q.choose === 'bar' && /^[0-9]$/.test(key)) {
        const [from, to] = asking.q.range(asking.at);
        let typed = p().typed + key;
        if (Number(typed) > to) typed = key;
        p().typed = typed;
        choose(Math.max(from, Number(typed)));
        $('chooser').focus();
      } else if (asking.q.choose === 'cell' && (key === 'g' || key === 'd')) {
        const button = $(key === 'g' ? 'answerG' : 'answerD');
        if (!button.hidden) answer(button.dataset.place);
      } else return;
      e.preventDefault();
    }),
  );
}
