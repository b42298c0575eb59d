-- The resource version of the Lua files; each update pack brings its own.
return "1.0.2.0.0"
