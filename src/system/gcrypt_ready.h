#pragma once
// libgcrypt must be initialised once before its first use, from whichever thread comes first.

namespace brimlet {

void ensure_gcrypt_ready();

}  // namespace brimlet
