// predict.js - Predict: stepping by operation, the page asks before an operation worth a
// question and waits for the answer. What each sort asks, and the words of its
// questions, are its view's (views/<sort>.js); the answer is the library's own recorded
// operation, read from the trace, never worked out here. The questions settled, the
// first answers (the score) and the verdict on show are part of the page's one state
// (state.predict), changed by its actions (act.predict, state.js); the render draws them
// with the rest.
/* global $, operationAt, operationsOf, placeWords, positionAt, views, words */
/* exported asksHere, drawPredict, focusQuestion, makePredict, newPredict, positionOf, questionAt, questionsAt, shownAt */

// Predict's part of the state. It belongs to the trace: the same trace anew (the same
// sort on the same values) keeps it, another starts it anew; on or off and the kinds the
// learner chose (kind -> asked or not, over each question's own default) go on from
// `before`. Each question met is marked, by its key (its operation and kind): 'right' or
// 'wrong' by its first answer, 'revealed' where its answer was on show before any answer
// was given, 'skipped' where a jump went past it unseen. What is settled is kept as data
// and put into words at render, in the page's language then.
function newPredict(before = null) {
  return {
    on: before?.on ?? false,
    chosen: before?.chosen ?? new Map(),
    marks: new Map(), // key -> { kind, mark }
    settled: new Set(), // the questions never asked again: answered right, revealed or passed
    seen: new Set(), // the questions that waited on show
    shown: 0, // the operations whose effect has been on show, the furthest reached
    tried: null, // a wrong answer on show: { key, given, other }
    verdict: null, // { kind, asked: { step, op }, given, right, step, op, other }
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

// Where stepping by operation stands, as the questions read it (views/<sort>.js).
function positionOf({ rows, operations, step, op: m }) {
  const row = rows[step];
  const count = operationsOf(row);
  const position = positionAt(rows, operations, step, m);
  const op = (k) => operationAt(operations, row.firstOp + k);
  return {
    row,
    m,
    count,
    next: m < count ? op(m) : null,
    op,
    get memory() {
      return position.memory;
    },
    state: position.state,
    say,
  };
}

// The kinds of question a sort asks, each with whether it is asked now.
const chosenKinds = (state) =>
  Object.entries(views[state.sort.name].questions).map(([kind, q]) => ({
    kind,
    q,
    asked: state.predict.chosen.get(kind) ?? q.decisive,
  }));

// Whether Predict asks at the position on show: stepping by operation, inside a step
// that makes operations.
const asksHere = ({ predict, byOps, step, rows }) =>
  predict.on && byOps && step > 0 && step < rows.length - 1 && operationsOf(rows[step]) > 0;

// The questions of the kinds chosen that ask at operation m of a step, settled or not,
// in the view's order: { kind, q, at, key, answer, answerOp }, answerOp the index in
// the trace of the operation that answers it.
// Kept for the trace and the kinds chosen: a render asks for the same position's several
// times (noted, waiting, drawn), and each reads the trace's state there.
const questionsKept = { trace: null, chosen: '', at: new Map() };
function questionsAt(state, step, m) {
  const chosen = chosenKinds(state)
    .map(({ kind, asked: on }) => `${kind}=${on}`)
    .join(' ');
  const kept = questionsKept;
  if (kept.trace !== state.trace || kept.chosen !== chosen || kept.at.size > 4096)
    Object.assign(kept, { trace: state.trace, chosen, at: new Map() });
  const key = `${step} ${m}`;
  if (!kept.at.has(key)) kept.at.set(key, questionsMade(state, step, m));
  return kept.at.get(key);
}
function questionsMade(state, step, m) {
  const found = [];
  let at = null;
  for (const { kind, q, asked } of chosenKinds(state)) {
    if (!asked) continue;
    at ??= positionOf({ ...state, step, op: m });
    if (!q.asks(at)) continue;
    const answer = q.answer(at);
    const key = `${state.rows[step].firstOp + m} ${kind}`;
    found.push({ kind, q, at, key, answer, answerOp: state.rows[step].firstOp + answer.at });
  }
  return found;
}

// The question waiting at the position on show, or null: the first of the sort's kinds
// chosen that asks here and is not settled. { kind, q, at, key, answer, answerOp }.
function questionAt(state) {
  if (!asksHere(state)) return null;
  return questionsAt(state, state.step, state.op).find(({ key }) => !state.predict.settled.has(key)) ?? null;
}

// The operations on show at a position: by operation, those made so far; by call, its
// step's, whole.
function shownAt({ rows, operations, step, op, byOps }) {
  if (step === rows.length - 1) return operations.count;
  return byOps ? rows[step].firstOp + op : step === 0 ? 0 : rows[step].endOp;
}

// An answer in words: yes, no, A[3], ag[1].
function answerWords(place) {
  if (place === 'yes' || place === 'no') return words.text(place === 'yes' ? 'pageYes' : 'pageNo');
  const [name, index] = place.split(' ');
  return `${name}[${index}]`;
}

// The score of the trace so far, kind by kind in the view's order: "the pivot's place:
// 1 of 4, 1 revealed, 2 skipped; comparisons: 11 of 12".
function predictScore(state, atEnd) {
  const counts = new Map();
  for (const { kind, mark } of state.predict.marks.values()) {
    const c = counts.get(kind) ?? { right: 0, all: 0, revealed: 0, skipped: 0 };
    c.all += 1;
    if (mark !== 'wrong') c[mark] += 1;
    counts.set(kind, c);
  }
  if (counts.size === 0) return words.text('pageScoreNone');
  const parts = chosenKinds(state)
    .filter(({ kind }) => counts.has(kind))
    .map(({ kind, q }) => {
      const { right, all, revealed, skipped } = counts.get(kind);
      return [
        words.text('pageScoreOf', words.text(q.score), right, all),
        revealed > 0 ? words.plural('pageScoreRevealed', revealed, revealed) : null,
        skipped > 0 ? words.plural('pageScoreSkipped', skipped, skipped) : null,
      ]
        .filter(Boolean)
        .join(words.text('pageScoreDetailSeparator'));
    });
  return words.text(atEnd ? 'pageScoreEnd' : 'pageScore', parts.join(words.text('pageScoreSeparator')));
}

const changeText = (e, text) => {
  if (e.textContent !== text) e.textContent = text;
};

// The control that answers a question of this kind, for the focus; after a wrong answer,
// Try again.
const answerControl = (state, asking) =>
  state.predict.tried?.key === asking.key
    ? $('tryAgain')
    : asking.q.choose === 'yesNo'
      ? $('answerYes')
      : asking.q.choose === 'bar'
        ? $('chooser')
        : [$('answerG'), $('answerD')].find((b) => !b.hidden);
function focusQuestion(state) {
  const asking = questionAt(state);
  if (asking) answerControl(state, asking)?.focus();
}

// Where a wrong answer is the other code's at that point (compare.js), the line that
// says so: the code, its comparison where the question is one, and the library's
// departure there; '' for none.
function otherWords(other) {
  if (!other) return '';
  const why = words.text(other.brief ?? 'pageBriefElsewhere');
  return other.comparison
    ? words.text('pageOtherComparison', other.code.words, say.comparison(other.comparison), why)
    : words.text('pageOtherAnswer', other.code.words, why);
}
const withOther = (text, other) => (other ? `${text} ${otherWords(other)}` : text);

// A verdict in words, from what was settled: the question is read again at the position
// it was asked, its reason said in the page's language of now.
function verdictWords(state, { kind, asked, given, right, other }) {
  const q = views[state.sort.name].questions[kind];
  const at = positionOf({ ...state, ...asked });
  const answer = q.answer(at);
  const reason = q.reason(at, answer);
  if (given === null) return words.text('pageShownBefore', answerWords(answer.place), reason);
  if (right) return words.text('pageRight', reason);
  return withOther(
    words.text('pageRevealed', answerWords(given), state.code.words, answerWords(answer.place), reason),
    other,
  );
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
  if (!p.on) return null;
  drawKinds(state);
  const asking = questionAt(state);
  const tried = asking !== null && p.tried !== null && p.tried.key === asking.key ? p.tried : null;
  // The verdict of the answer just given; else, where a question here was revealed before
  // it was answered, that it was.
  const given = p.verdict !== null && p.verdict.step === state.step && p.verdict.op === state.op ? p.verdict : null;
  const revealed =
    given || tried || !asksHere(state)
      ? null
      : questionsAt(state, state.step, state.op).find(({ key }) => p.marks.get(key)?.mark === 'revealed');
  const verdict =
    given ??
    (revealed ? { kind: revealed.kind, asked: { step: state.step, op: state.op }, given: null, right: false } : null);
  changeText($('question'), asking ? asking.q.question(asking.at) : '');
  $('question').dataset.kind = asking ? asking.kind : '';
  const choose = asking && !tried ? asking.q.choose : null;
  $('yesNo').hidden = choose !== 'yesNo';
  $('barAnswer').hidden = choose !== 'bar';
  $('cellAnswer').hidden = choose !== 'cell';
  $('retry').hidden = tried === null;
  if (choose === 'bar') {
    // The chooser stands within the range: the render's note put it there (state.js).
    const [from, to] = asking.q.range(asking.at);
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
      const taken = held.cursors[head];
      $(id).hidden = taken >= n;
      $(id).dataset.place = `${block} ${taken}`;
      changeText(
        $(id),
        words.text('pageHeadChoice', placeWords({ in: block, index: taken, value: memory[block][taken] }), head),
      );
    });
  }
  // Last, as it reads the trace at another position.
  changeText(
    $('verdict'),
    tried
      ? withOther(words.text('pageWrong', answerWords(tried.given)), tried.other)
      : verdict
        ? verdictWords(state, verdict)
        : '',
  );
  // As the words: a wrong answer on show before the verdict of a question settled here.
  $('verdict').dataset.right = tried ? 'false' : verdict ? String(verdict.right) : '';
  changeText($('score'), predictScore(state, state.step === state.rows.length - 1));

  // The focus stays where the answer is given; where that control is gone, it goes to
  // the next question's, or to Step forward. Step forward, which waits, hands it to a
  // question that comes up.
  const focused = document.activeElement;
  const lost =
    focused === document.body ||
    ($('answers').contains(focused) && focused.closest('[hidden]')) ||
    (focused === $('forward') && asking !== null && asking.key !== lastAsked);
  if (lost && (asking || lastAsked !== null)) (asking ? answerControl(state, asking) : $('forward'))?.focus();
  lastAsked = asking ? asking.key : null;
  return asking;
}

// The handlers of Predict: the choice, the kinds asked, the answers by mouse or by keys,
// each an action on Predict's part (act.predict); `compare` tells what the other code
// answers (compare.js).
function makePredict(state, { render, act }, { setPlaying, stepBy, guarded }, compare) {
  const p = () => state.predict;

  function answer(given) {
    setPlaying(false);
    if (questionAt(state) === null) return;
    // Read from the other code's record only where the answer is wrong.
    act.predict.answer(given, compare.otherAnswer);
    render();
  }

  $('predict').addEventListener(
    'change',
    guarded(() => {
      act.predict.use($('predict').checked);
      // Predict asks before operations: it steps by operation.
      if (p().on && !state.byOps) stepBy(true);
      else render();
    }),
  );
  $('askKinds').addEventListener(
    'change',
    guarded((e) => {
      act.predict.ask(e.target.dataset.kind, e.target.checked);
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
      act.predict.tryAgain();
      render();
      focusQuestion(state);
    }),
  );
  $('reveal').addEventListener(
    'click',
    guarded(() => {
      act.predict.reveal();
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
    act.predict.point(k);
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
      act.predict.type('');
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
        act.predict.type(typed);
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
