#pragma once
// The public headers of the chemistry family.
