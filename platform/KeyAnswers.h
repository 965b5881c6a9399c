#pragma once
// Under a screen reader Qt holds back each key until the reader has answered for it, and what
// it still holds when the program ends is never freed.

// At the end of the program's event loop: the answers still awaited are let in, for as long
// as Qt waits for one, the keys they release swallowed. Without a screen reader, nothing.
void LetKeyAnswersIn();
