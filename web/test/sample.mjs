// sample.mjs - the values the page opens on, their native rows, and tris_trace's words
// for an entry that is no integer: shared by the tests of the controls, the field, the
// address and the policy.
import { expectedStep, oracle } from './helpers.mjs';

export const sample = [3, 2, 8, 4, 1, 6, 7, 5];
export const sampleRow = (sort, k) => expectedStep(sort, oracle(sort, sample)[k]);

export const notAnInteger = 'not a base-10 integer (an optional sign, then digits only)';
export const empty = 'empty, where a base-10 integer was expected';
