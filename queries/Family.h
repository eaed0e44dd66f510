#pragma once
// The public headers of the queries family.
