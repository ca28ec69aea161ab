unit Umlaut;

interface

type
  TÄrger = class
    {é} procedure Größe;
  end;

implementation

procedure TÄrger.Größe;
begin
end;

end.
