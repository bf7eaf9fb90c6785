// The one source of each layer's link check (see CMakeLists.txt): the
// layer's own library is linked into it whole, with its layers below.
