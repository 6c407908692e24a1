// utils.hpp - the array printer of the demonstration.
#pragma once

// Writes T[0 .. s-1] to standard output as one line, "[ 3 , 2 , 8 ]" for three
// elements; a count of 0 or less writes "[ ]" and reads no element.
void affichertab(long* T, int s);
