// The library's root translation unit: the command families live in their own folders, and
// this file keeps the library with a source of its own whatever folders are present.
