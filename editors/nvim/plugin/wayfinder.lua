-- Starts `wayfinder lsp` for Pascal buffers. Call require("wayfinder").setup({ ... }) from
-- init.lua to change the defaults; calling it again replaces the autocommands.
if vim.g.loaded_wayfinder then return end
vim.g.loaded_wayfinder = true
require("wayfinder").setup()
