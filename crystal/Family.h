#pragma once
// The public headers of the crystal family.
