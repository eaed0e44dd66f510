#pragma once
// The public headers of the drawing family.
