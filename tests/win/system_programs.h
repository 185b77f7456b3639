#pragma once
// Windows programs the tests rely on that this Wine lacks.
namespace brimlet::testing {

// Puts the timeout.exe stand-in (tests/fixtures/timeout) into the prefix's system folder when
// there is none; true when one is there afterwards.
bool provide_timeout_program();

}  // namespace brimlet::testing
