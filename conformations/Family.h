#pragma once
// The public headers of the conformations family.
