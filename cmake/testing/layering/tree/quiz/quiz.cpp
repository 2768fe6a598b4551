// Returns a constant 3 and depends on no other part.
int quizPart() { return 3; }
