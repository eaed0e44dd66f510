#pragma once
// The public headers of the view family.
