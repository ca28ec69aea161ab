-- What is typed reaches the server: the symbols and the diagnostics follow the buffer.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")

local function members_of(client, buf, name)
  local symbols = T.request(client, "textDocument/documentSymbol",
    { textDocument = vim.lsp.util.make_text_document_params(buf) }, buf)
  for _, s in ipairs(symbols) do
    if s.name == name then
      return vim.tbl_map(function(c) return c.name end, s.children or {})
    end
  end
  T.fail("no %s among the symbols", name)
end

T.run(function()
  local buf, client = T.open(T.copy(T.inventory .. "/Inventory.Items.pas"))
  if vim.tbl_contains(members_of(client, buf, "TItem"), "Restock") then
    T.fail("Restock is there before it was typed")
  end

  -- Typed in insert mode, as a user would, right below Total's declaration.
  vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "function Total: Currency"), 0 })
  vim.api.nvim_feedkeys("o    procedure Restock(Count: Integer);\27", "xt", false)
  local members = members_of(client, buf, "TItem")
  if not vim.tbl_contains(members, "Restock") then
    T.fail("TItem has no Restock after typing: %s", vim.inspect(members))
  end

  -- A class left open is reported as soon as the editor goes quiet, and the report goes away
  -- when the text is whole again.
  T.wait(10000, function() return #vim.diagnostic.get(buf, { severity = vim.diagnostic.severity.ERROR }) == 0 end,
    "the sample to have no errors")
  vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "TDimensions = record") + 3, 0 })
  T.eq(vim.api.nvim_get_current_line(), "  end;", "line to delete")
  vim.api.nvim_feedkeys("dd", "xt", false)
  T.wait(10000, function() return #vim.diagnostic.get(buf, { severity = vim.diagnostic.severity.ERROR }) > 0 end,
    "an error for the record without its end")
  vim.api.nvim_feedkeys("u", "xt", false)
  T.wait(10000, function() return #vim.diagnostic.get(buf, { severity = vim.diagnostic.severity.ERROR }) == 0 end,
    "the error to go away after undo")
end)
